#!/usr/bin/env bash
# How many photos in flight pay on a local disk: shotdater-cli --no-backup with its default,
# --jobs 1 and --jobs 2 against a least-work program, whole processes, run after one another in
# turn on the same folder, the times reset before each run; medians of the runs, as ratios to the
# least work. With --busy a second program keeps one core busy meanwhile (`yes > /dev/null`), as
# on a desktop in use; the default must be the fastest in both cases. Then the system calls per
# photo of each (strace -f -c). Not a test; build the linux preset first.
#
#   bench/local-jobs.sh FLOOR DIR [--runs R] [--busy]
#     FLOOR  the least work: a program that takes the folder (shared/tools/floor.c, built)
#     DIR    a folder of photos (shared/tools/mkphotos.py DIR 10000 makes one)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bench/local-jobs.sh FLOOR DIR [--runs R] [--busy]" >&2; exit 2; }
floor=$(realpath "$1")
dir=$(realpath "$2")
shift 2
runs=10
busy=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --busy) busy=1; shift ;;
    *) echo "usage: bench/local-jobs.sh FLOOR DIR [--runs R] [--busy]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
cli=${SHOTDATER_CLI:-build/linux/src/cli/shotdater-cli}
[ -x "$cli" ] || { echo "missing $cli: cmake --build --preset linux" >&2; exit 1; }
cli=$(realpath "$cli")
photos=$(find "$dir" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | wc -l)

declare -A command=(
  [least]="$floor $dir"
  [default]="$cli --no-backup $dir"
  [jobs1]="$cli --no-backup --jobs 1 $dir"
  [jobs2]="$cli --no-backup --jobs 2 $dir"
)
order=(least default jobs1 jobs2)
declare -A times

if [ "$busy" = 1 ]; then
  yes > /dev/null &
  busyPid=$!
  trap 'kill $busyPid 2>/dev/null' EXIT
fi

reset() { find "$dir" -type f -exec touch -m -d @1600000000 {} +; }

for ((run = 0; run <= runs; run++)); do
  for name in "${order[@]}"; do
    reset
    start=$(date +%s%N)
    ${command[$name]} > /dev/null 2>&1 || true
    end=$(date +%s%N)
    # The first round warms the caches and is not counted.
    [ "$run" -gt 0 ] && times[$name]+="$(((end - start) / 1000)) "
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
echo "photos: $photos, runs: $runs (medians), one core busy: $([ "$busy" = 1 ] && echo yes || echo no)"
least=$(echo "${times[least]}" | median)
for name in "${order[@]}"; do
  m=$(echo "${times[$name]}" | median)
  awk -v n="$name" -v m="$m" -v l="$least" -v p="$photos" \
    'BEGIN {printf "%-8s %9.1f ms  %6.2f us/photo  %5.2fx least work\n", n, m / 1000, m / p, m / l}'
done
if command -v strace > /dev/null; then
  echo "system calls per photo (strace -f -c):"
  for name in "${order[@]}"; do
    reset
    strace -f -c -o "$dir.strace" ${command[$name]} > /dev/null 2>&1 || true
    calls=$(awk '$NF == "total" {print $4}' "$dir.strace")
    awk -v n="$name" -v c="$calls" -v p="$photos" 'BEGIN {printf "  %-8s %6.2f\n", n, c / p}'
  done
  rm -f "$dir.strace"
fi

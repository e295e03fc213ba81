#!/usr/bin/env bash
# How many photos in flight pay on a local disk: shotdater-cli with its default against
# --jobs 1, a forced number in flight and the least-work programs, whole processes, run after one
# another in turn on the same folder, the times reset (and backups removed) before each run;
# medians of the runs, as ratios to the least work one photo at a time. Then the system calls per
# photo of each (strace -f -c) and how many threads each started (what the default chose).
# Not a test; build the linux preset first. Wall-clock figures are noisy on a shared machine:
# take enough runs and compare the ratios, not the times.
#
#   bench/local-jobs.sh FLOOR DIR [--runs R] [--busy] [--cold] [--backups] [--cores N]
#     FLOOR      the least work one photo at a time (shared/tools/floor.c, built); floor_par and,
#                with --backups, floorbak are looked for beside it
#     DIR        a folder of photos (shared/tools/mkphotos.py DIR 10000; --pad 32000 for 32 KB)
#     --busy     a second program keeps one core busy meanwhile (`yes > /dev/null`), as on a
#                desktop in use; with --cores on the first of those cores
#     --cold     the photos' pages are put out of the cache before each run (posix_fadvise
#                DONTNEED, no root needed), as for a card or a disk not read since boot
#     --backups  with backups, against floorbak and floor_par -b
#     --cores N  every program on the first N cores the shell may use (taskset)
set -euo pipefail
usage() {
  echo "usage: bench/local-jobs.sh FLOOR DIR [--runs R] [--busy] [--cold] [--backups] [--cores N]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
floor=$(realpath "$1")
tools=$(dirname "$floor")
dir=$(realpath "$2")
shift 2
runs=10
busy=0
cold=0
backups=0
cores=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --busy) busy=1; shift ;;
    --cold) cold=1; shift ;;
    --backups) backups=1; shift ;;
    --cores) cores=$2; shift 2 ;;
    *) usage ;;
  esac
done
cd "$(dirname "$0")/.."
cli=${SHOTDATER_CLI:-build/linux/src/cli/shotdater-cli}
[ -x "$cli" ] || { echo "missing $cli: cmake --build --preset linux" >&2; exit 1; }
cli=$(realpath "$cli")
photos=$(find "$dir" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | wc -l)

pin=()
if [ -n "$cores" ]; then
  list=$(python3 -c "import os; print(','.join(map(str, sorted(os.sched_getaffinity(0))[:$cores])))")
  pin=(taskset -c "$list")
fi

declare -A command
if [ "$backups" = 1 ]; then
  [ -x "$tools/floorbak" ] || { echo "missing $tools/floorbak" >&2; exit 1; }
  command=(
    [least]="$tools/floorbak $dir"
    [least16]="$tools/floor_par -b 16 $dir"
    [default]="$cli $dir"
    [jobs1]="$cli --jobs 1 $dir"
    [jobs16]="$cli --jobs 16 $dir"
  )
  order=(least least16 default jobs1 jobs16)
elif [ "$cold" = 1 ]; then
  command=(
    [least]="$floor $dir"
    [least16]="$tools/floor_par 16 $dir"
    [default]="$cli --no-backup $dir"
    [jobs1]="$cli --no-backup --jobs 1 $dir"
    [jobs16]="$cli --no-backup --jobs 16 $dir"
  )
  order=(least least16 default jobs1 jobs16)
else
  command=(
    [least]="$floor $dir"
    [least4]="$tools/floor_par 4 $dir"
    [default]="$cli --no-backup $dir"
    [jobs1]="$cli --no-backup --jobs 1 $dir"
    [jobs2]="$cli --no-backup --jobs 2 $dir"
    [jobs4]="$cli --no-backup --jobs 4 $dir"
  )
  order=(least least4 default jobs1 jobs2 jobs4)
fi
declare -A times

if [ "$busy" = 1 ]; then
  if [ -n "$cores" ]; then
    taskset -c "${list%%,*}" yes > /dev/null &
  else
    yes > /dev/null &
  fi
  busyPid=$!
  trap 'kill $busyPid 2>/dev/null' EXIT
fi

reset() {
  find "$dir" -name '*.bak' -delete
  find "$dir" -type f -exec touch -m -d @1600000000 {} +
  if [ "$cold" = 1 ]; then
    python3 - "$dir" << 'PY'
import os, sys
for root, _, files in os.walk(sys.argv[1]):
    for name in files:
        fd = os.open(os.path.join(root, name), os.O_RDONLY)
        os.fdatasync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
  fi
}

for ((run = 0; run <= runs; run++)); do
  for name in "${order[@]}"; do
    reset
    start=$(date +%s%N)
    "${pin[@]}" ${command[$name]} > /dev/null 2>&1 || true
    end=$(date +%s%N)
    # The first round warms the caches and is not counted.
    [ "$run" -gt 0 ] && times[$name]+="$(((end - start) / 1000)) "
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
echo "photos: $photos, runs: $runs (medians), TZ=${TZ:-(system)}, cores: ${cores:-all} ($(nproc) here)," \
  "one core busy: $([ "$busy" = 1 ] && echo yes || echo no), cold: $([ "$cold" = 1 ] && echo yes || echo no)," \
  "backups: $([ "$backups" = 1 ] && echo yes || echo no)"
least=$(echo "${times[least]}" | median)
for name in "${order[@]}"; do
  m=$(echo "${times[$name]}" | median)
  awk -v n="$name" -v m="$m" -v l="$least" -v p="$photos" \
    'BEGIN {printf "%-8s %9.1f ms  %6.2f us/photo  %5.2fx least work\n", n, m / 1000, m / p, m / l}'
done
if command -v strace > /dev/null; then
  echo "system calls per photo, threads started (strace -f -c):"
  for name in "${order[@]}"; do
    reset
    "${pin[@]}" strace -f -c -o "$dir.strace" ${command[$name]} > /dev/null 2>&1 || true
    calls=$(awk '$NF == "total" {print $4}' "$dir.strace")
    threads=$(awk '$NF == "clone3" || $NF == "clone" {n += $4} END {print n + 0}' "$dir.strace")
    awk -v n="$name" -v c="$calls" -v p="$photos" -v t="$threads" \
      'BEGIN {printf "  %-8s %6.2f  %3d\n", n, c / p, t}'
  done
  rm -f "$dir.strace"
fi

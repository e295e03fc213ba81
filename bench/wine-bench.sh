#!/usr/bin/env bash
# Times shotdater-cli.exe --no-backup against the least work (bench/win32) under Wine, end to end:
# both programs are started the same way, one after the other, on the same folder of photos, and
# on an empty folder for the cost of a start; the fastest of the runs is taken, the one that other
# work on the machine disturbed least. Then counts, in Wine's trace of a few photos, the
# CreateFileW calls per photo and the time-zone look-ups in the registry, and times a batch with
# backups with one photo at a time against several in flight. Not a test; build the
# windows preset first. SHOTDATER_CLI names another build of shotdater-cli.exe to time.
#
#   bench/wine-bench.sh [--files N] [--runs R]    (default 1,000 photos, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
files=1000
runs=5
while [ $# -gt 1 ]; do
  case "$1" in
    --files) files=$2 ;;
    --runs) runs=$2 ;;
    *) echo "usage: bench/wine-bench.sh [--files N] [--runs R]" >&2; exit 2 ;;
  esac
  shift 2
done
build=build/windows
run="$build/wine-run"
cli="${SHOTDATER_CLI:-$build/src/cli/shotdater-cli.exe}"
least="$build/bench/win32/shotdater-least-work.exe"
for program in "$run" "$cli" "$least"; do
  [ -e "$program" ] || { echo "missing $program: cmake --build --preset windows" >&2; exit 1; }
done

work=$(mktemp -d /tmp/shotdater-wine-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
windows() { echo "Z:${1//\//\\}"; }
photos=$(windows "$work/photos")
empty=$(windows "$work/empty")
mkdir "$work/empty"
"$run" "$least" --make "$files" "$photos"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$run" "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
fastest() { sort -n | head -1; }

# One start of each first, so that neither pays for a cold Wine.
seconds "$least" "$photos" >/dev/null
seconds "$cli" --no-backup "$photos" >/dev/null
: >"$work/least" >"$work/cli" >"$work/least_start" >"$work/cli_start"
for _ in $(seq "$runs"); do
  seconds "$least" "$empty" >>"$work/least_start"
  seconds "$cli" --no-backup "$empty" >>"$work/cli_start"
  seconds "$least" "$photos" >>"$work/least"
  seconds "$cli" --no-backup "$photos" >>"$work/cli"
done
least_start=$(fastest <"$work/least_start")
cli_start=$(fastest <"$work/cli_start")
least_s=$(fastest <"$work/least")
cli_s=$(fastest <"$work/cli")
echo "photos: $files, runs: $runs (the fastest run, seconds, each a whole program under Wine)"
echo "                      empty folder  photos"
echo "least work            $least_start  $least_s"
echo "shotdater-cli.exe     $cli_start  $cli_s  (--no-backup)"
echo "ratio end to end:                  $(echo "scale=2; $cli_s / $least_s" | bc)"
echo "ratio of the photos' own work:     $(echo "scale=2; ($cli_s - $cli_start) / ($least_s - $least_start)" | bc)"

# With backups, one photo at a time against the default number in flight.
seconds "$cli" --jobs 1 "$photos" >/dev/null
: >"$work/one" >"$work/many"
for _ in $(seq "$runs"); do
  seconds "$cli" --jobs 1 "$photos" >>"$work/one"
  seconds "$cli" "$photos" >>"$work/many"
done
one_s=$(fastest <"$work/one")
many_s=$(fastest <"$work/many")
echo "with backups: --jobs 1 $one_s s, default $many_s s, ratio $(echo "scale=2; $many_s / $one_s" | bc)"

# The calls, from Wine's own trace of the file functions and the registry, on a few photos.
mkdir "$work/few"
few=$(windows "$work/few")
"$run" "$least" --make 5 "$few"
for backup in --no-backup ""; do
  trace=$(WINEDEBUG=trace+file,trace+reg "$run" "$cli" $backup "$few" 2>&1 >/dev/null || true)
  opens=$(grep -c 'CreateFileW.*IMG_0000[0-9]\.JPG' <<<"$trace" || true)
  zones=$(grep -ci 'Time Zones' <<<"$trace" || true)
  echo "5 photos ${backup:-with backups}: CreateFileW of a photo $opens times, time-zone keys opened $zones times"
done

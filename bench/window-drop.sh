#!/usr/bin/env bash
# Times one drop onto the real window (shotdater-window-drop) against shotdater-cli on the same
# photos, backups on, as whole programs: run one after the other, alternating, after a warm-up
# run of each; the backups are removed between runs, so that every run makes them anew. Prints
# the medians and their ratio. Not a test; build the preset's benchmarks first.
#
#   bench/window-drop.sh linux|wine [--files N] [--runs R] [--samples] [--memory]
#
# --samples: one more drop with the window sampling its log, and the time per photo over the
#            last tenth of the drop against the first tenth.
# --memory:  the peak memory (largest resident set) of one drop of each.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
shift || true
files=2000
runs=7
samples=0
memory=0
while [ $# -gt 0 ]; do
  case "$1" in
    --files) files=$2; shift ;;
    --runs) runs=$2; shift ;;
    --samples) samples=1 ;;
    --memory) memory=1 ;;
    *) kind=usage ;;
  esac
  shift
done

work=$(mktemp -d /tmp/shotdater-window-drop.XXXXXX)
trap 'rm -rf "$work"' EXIT
case "$kind" in
  linux)
    window=(build/linux/bench/shotdater-window-drop)
    cli=(build/linux/src/cli/shotdater-cli)
    folder="$work/photos"
    "${window[@]}" --make "$files" "$folder"
    ;;
  wine)
    run=build/windows/wine-run
    window=("$run" build/windows/bench/win32/shotdater-window-drop.exe)
    cli=("$run" build/windows/src/cli/shotdater-cli.exe)
    folder="Z:${work//\//\\}\\photos"
    "$run" build/windows/bench/win32/shotdater-least-work.exe --make "$files" "$folder" >/dev/null
    ;;
  *)
    echo "usage: bench/window-drop.sh linux|wine [--files N] [--runs R] [--samples] [--memory]" >&2
    exit 2
    ;;
esac

fresh() { find "$work/photos" -name '*.bak' -delete; }
seconds() {
  local start end
  fresh
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

seconds "${window[@]}" "$folder" >/dev/null
seconds "${cli[@]}" "$folder" >/dev/null
: >"$work/window" >"$work/cli"
for _ in $(seq "$runs"); do
  seconds "${window[@]}" "$folder" >>"$work/window"
  seconds "${cli[@]}" "$folder" >>"$work/cli"
done
w=$(median <"$work/window")
c=$(median <"$work/cli")
echo "$kind: $files photos with backups, $runs runs each, alternating (medians, whole programs)"
echo "window drop    $w s   (runs: $(tr '\n' ' ' <"$work/window"))"
echo "shotdater-cli  $c s   (runs: $(tr '\n' ' ' <"$work/cli"))"
echo "ratio window / cli: $(echo "scale=2; $w / $c" | bc)"

if [ "$samples" = 1 ]; then
  fresh
  "${window[@]}" --samples "$folder" 2>/dev/null | tr -d '\r' >"$work/samples"
  # Seconds per log line over the first and the last tenth of the lines, two lines a photo.
  awk -v files="$files" '
    { t[NR] = $1; n[NR] = $2 }
    END {
      total = 2 * files
      for (i = 1; i <= NR; i++) {
        if (!a0 && n[i] >= 0.05 * total) a0 = i
        if (!a1 && n[i] >= 0.15 * total) a1 = i
        if (!b0 && n[i] >= 0.80 * total) b0 = i
        if (!b1 && n[i] >= 0.90 * total) b1 = i
      }
      start = (t[a1] - t[a0]) / (n[a1] - n[a0]) * 2
      end = (t[b1] - t[b0]) / (n[b1] - n[b0]) * 2
      printf "time per photo, 5-15%% of the drop: %.3f ms; 80-90%%: %.3f ms; end / start: %.2f\n",
             start * 1000, end * 1000, end / start
    }' "$work/samples"
fi

if [ "$memory" = 1 ]; then
  for program in window cli; do
    fresh
    if [ "$program" = window ]; then set -- "${window[@]}"; else set -- "${cli[@]}"; fi
    peak=$(/usr/bin/time -f %M "$@" "$folder" 2>&1 >/dev/null | tail -1)
    echo "peak memory of $program: $((peak / 1024)) MiB"
  done
fi

#!/usr/bin/env bash
# The Linux window under a real window manager (openbox, on an Xvfb display of the test's own):
# five starts and closes leave the frame where it was, a file with only "x" (or only "y") keeps
# the window manager's other edge, the position under Qt's scaling is kept in the screen's
# pixels, a position off the screen opens the window whole on it, and a signal ends the program
# without writing the settings.
#   wm_position_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The display, and the window manager on it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" </dev/null \
  >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
[ "$DISPLAY" != ":" ] || fail "Xvfb did not start"
openbox --sm-disable </dev/null >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/$(basename "$program").ini"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
export LC_ALL=C.UTF-8
# Under the sanitizer build the leak check looks at the program's own memory only.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-system.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The window's frame: the ancestor of the client window that is a child of the root window, as
# the window manager drew it. frame_of gives its top-left, frame_box its left, top, width and
# height.
frame_box() {
  local window=$1
  while ! xwininfo -children -id "$window" | grep -q '^ *Parent window id: .*(the root window)'; do
    window=$(xwininfo -children -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  done
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}
frame_of() {
  local box
  read -ra box <<<"$(frame_box "$1")"
  echo "${box[0]},${box[1]}"
}

# Starts the program and waits until its frame has stood still for a moment; sets pid, window
# and frame.
start() {
  "$program" &
  pid=$!
  pids+=("$pid")
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Shotdater for EOS' | head -n 1)
  [ -n "$window" ] || fail "no window"
  local last="" now
  for _ in $(seq 50); do
    sleep 0.1
    now=$(frame_of "$window")
    [ "$now" = "$last" ] && break
    last=$now
  done
  frame=$now
}

# Closes the window as a user does, with Alt+F4 through the window manager, and waits for the
# program to end.
close() {
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after Alt+F4"
  wait "$pid" || fail "the program ended with $?"
}

saved() {
  local x y
  x=$(sed -n 's/^x=//p' "$settings" | tr -d '\r')
  y=$(sed -n 's/^y=//p' "$settings" | tr -d '\r')
  echo "$x,$y"
}

# Five starts and closes without moving the window.
five_runs_stay() {
  local expected=$1 i
  for i in 1 2 3 4 5; do
    start
    [ "$frame" = "$expected" ] || fail "$2, start $i: frame at $frame, not $expected"
    close
    [ "$(saved)" = "$expected" ] || fail "$2, close $i: saved $(saved), not $expected"
  done
}

# Where the window manager puts the window by itself.
rm -f "$settings"
start
placed=$frame
close
[ "$(saved)" = "$placed" ] || fail "first start: saved $(saved) where the frame was at $placed"
echo "window manager's place: $placed"

printf '[System]\nx=300\ny=200\n' >"$settings"
five_runs_stay 300,200 "saved 300,200"

printf '[System]\nx=%s\ny=%s\n' "${placed%,*}" "${placed#*,}" >"$settings"
five_runs_stay "$placed" "saved where the window manager placed it"

printf '[System]\nx=500\n' >"$settings"
start
[ "$frame" = "500,${placed#*,}" ] || fail "only x=500: frame at $frame, window manager's at $placed"
close
printf '[System]\ny=40\n' >"$settings"
start
[ "$frame" = "${placed%,*},40" ] || fail "only y=40: frame at $frame, window manager's at $placed"
close

# Qt scales the window; the settings keep the screen's pixels.
printf '[System]\nx=300\ny=200\n' >"$settings"
QT_SCALE_FACTOR=1.5 five_runs_stay 300,200 "scaled by 1.5"

# A position off the screen (a monitor unplugged): the window opens whole on the screen, at the
# nearest place, and a close saves where it really is.
for place in 5000,4000 -30000,-30000 1270,100; do
  printf '[System]\nx=%s\ny=%s\n' "${place%,*}" "${place#*,}" >"$settings"
  start
  read -r left top width height <<<"$(frame_box "$window")"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1280 ] &&
    [ $((top + height)) -le 1024 ] ||
    fail "saved $place: frame of ${width}x$height at $left,$top, not whole on the 1280x1024 screen"
  echo "saved $place: frame at $left,$top"
  close
  [ "$(saved)" = "$left,$top" ] || fail "saved $place: close saved $(saved), the frame was at $left,$top"
done

# A signal ends the program at once, without writing the settings.
# (SIGINT is not tried: a job that a script starts in the background has it ignored, and a
# signal ignored at the start stays ignored, as for nohup.)
for signal in TERM HUP; do
  printf '[System]\nx=310\n' >"$settings"
  start
  kill -s "$signal" "$pid"
  timeout 20 tail --pid="$pid" -f /dev/null || fail "SIG$signal did not end the program"
  wait "$pid" || true
  [ "$(cat "$settings")" = "$(printf '[System]\nx=310')" ] || fail "SIG$signal wrote the settings"
done
echo "ok"

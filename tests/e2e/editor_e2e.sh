#!/usr/bin/env bash
# The real program in a real X server: it starts in a working folder with the
# demo show, shows frame 1 of the demo a second later, and "おしまい" + OK
# quits and writes the settings file.
# Usage: editor_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
work=$(mktemp -d)
shots=${E2E_SCREENSHOTS:-$work}
xvfb="" app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2> /dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/out.log" 2> /dev/null || true
  exit 1
}

# Waits up to ten seconds for a command to succeed.
waitfor() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

cp "$share"/mascot.bmp "$share"/avi.bmp "$share"/blank.bmp "$share"/demo/* "$work"/
printf '[SLIDEFILE]\r\nslidefilename=%s/demo.sld\r\n' "$work" > "$work/karvent.ini"

# Xvfb picks a free display and tells us which.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
waitfor test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")

cd "$work"
"$program" > "$work/out.log" 2>&1 &
app=$!

title="Quillane  スライドショーファイル作成　Ver 1.88 M"
waitfor xdotool search --name "^${title}\$" > /dev/null 2>&1 || fail "no main window titled '$title'"

# The demo's frame 1, a navy title picture, arrives about a second after
# start: look at a point inside the picture box near its top-left corner.
navy() {
  import -window root "$shots/editor.png"
  local rgb r g b
  rgb=$(convert "$shots/editor.png" -crop 1x1+30+40 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
  IFS=, read -r r g b <<< "$rgb"
  [ "$b" -gt 60 ] && [ "$r" -lt 80 ] && [ "$g" -lt 90 ]
}
waitfor navy || fail "frame 1 of the demo is not shown"

# おしまい: Panel1 at 0,390, the button at 660,140 (61×31) in the panel;
# the window's client area starts at 2,2 without a window manager.
xdotool mousemove 692 547 click 1
waitfor xdotool search --name "^Quillane Ver1.88M\$" > /dev/null 2>&1 || fail "no confirmation box"
import -window root "$shots/quit-confirm.png"
xdotool key Return
waitfor bash -c "! kill -0 $app 2> /dev/null" || fail "the program did not quit"
wait "$app" || fail "the program exited with an error"
app=""

grep -q "slidefilename=$work/demo.sld" "$work/karvent.ini" || fail "settings not written: $(cat "$work/karvent.ini")"
grep -q "color=16777215" "$work/karvent.ini" || fail "colour not written"
echo "PASS"

#!/usr/bin/env bash
# A three-frame show from "スライドショー" through the range dialog and
# "Start" to its end: the show window reveals the frames and hides itself
# after the last one, and the editor is there again.
# Usage: show_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

prepare "$work/three.sld"
# Header: play once; three one-second frames.
printf '\r\n0\r\n\r\n1\r\nhyoshi.jpg\r\none\r\n\r\n1\r\nharu.jpg\r\ntwo\r\n\r\n1\r\nnatsu.jpg\r\nthree\r\n\r\n1\r\n' > "$work/three.sld"
startx
startprogram
waitfor visible "$editortitle" || fail "no editor"
sleep 1.5 # the settings' slide file loads a second after start

# スライドショー: Panel1 at 0,390, the button at 10,130 (101×31).
clickin "$editortitle" 60 535
waitfor visible "スライドショー上映範囲指定" || fail "no range dialog"
# 全コマ上映へ at 270,180 (111×51); the dialog stands where the system puts it.
sleep 0.3
clickin "スライドショー上映範囲指定" 325 205
waitfor visible "slideshow" || fail "no show window"
# The show covers the whole screen, a window manager's panel too.
sleep 0.5
[ "$(geometry slideshow)" = "0 0 1280 800" ] || fail "the show is at $(geometry slideshow)"
# Start at 10,0 (51×31).
clickin slideshow 35 15
sleep 0.3
import -window root "$shots/show-revealing.png"
# hyoshi.jpg, 800×600, stands at 230,52 on a 1280×800 screen; its corner is navy.
revealed() {
  local r g b
  IFS=, read -r r g b <<< "$(pixel 240 62)"
  [ "$b" -gt 60 ] && [ "$r" -lt 80 ]
}
waitfor revealed || fail "frame 1 is not revealed"
cp "$shots/screen.png" "$shots/show-frame1.png"

# Three frames of one second each, then the show hides itself.
waitfor bash -c "! xdotool search --onlyvisible --name '^slideshow\$' > /dev/null 2>&1" || fail "the show did not end"
visible "$editortitle" || fail "the editor is gone"
# A window manager gives the keyboard back to the editor.
if [ -n "${E2E_WM-}" ]; then
  waitfor bash -c '[ "$(xdotool getactivewindow)" = "$0" ]' "$(window "$editortitle")" ||
    fail "the editor is not active after the show"
fi
echo "PASS"

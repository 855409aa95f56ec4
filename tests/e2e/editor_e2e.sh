#!/usr/bin/env bash
# The real program in a real X server: it starts in a working folder with the
# demo show, shows frame 1 of the demo a second later, and "おしまい" + OK
# quits and writes the settings file.
# Usage: editor_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

prepare "$work/demo.sld"
startx
startprogram
waitfor visible "$editortitle" || fail "no main window titled '$editortitle'"
# The window stands at 2,2: without a window manager its client area is
# there; with one, the frame is, and the client area below the title bar.
read -r x y _ _ <<< "$(geometry "$editortitle")"
if [ -z "${E2E_WM-}" ]; then
  [ "$x,$y" = "2,2" ] || fail "the editor's client area is at $x,$y"
else
  [ "$x" -ge 2 ] && [ "$x" -le 12 ] && [ "$y" -gt 2 ] && [ "$y" -le 50 ] || fail "the editor's client area is at $x,$y"
fi

# The demo's frame 1, a navy title picture, arrives about a second after
# start: a point inside the picture box near its top-left corner.
navy() {
  local r g b
  IFS=, read -r r g b <<< "$(pixelin "$editortitle" 28 38)"
  [ "$b" -gt 60 ] && [ "$r" -lt 80 ] && [ "$g" -lt 90 ]
}
waitfor navy || fail "frame 1 of the demo is not shown"
cp "$shots/screen.png" "$shots/editor.png"

# Minimised from the panel and brought back (as a click on its taskbar entry
# does: _NET_ACTIVE_WINDOW), the editor is mapped again where it stood, with
# its picture.
if [ -n "${E2E_WM-}" ]; then
  id=$(window "$editortitle")
  before=$(geometry "$editortitle")
  mapstate() { xwininfo -id "$id" | awk '/Map State:/ {print $NF}'; }
  mapped() { [ "$(mapstate)" = IsViewable ]; }
  unmapped() { ! mapped; }
  xdotool windowminimize "$id"
  waitfor unmapped || fail "the editor was not minimised"
  xdotool windowactivate "$id"
  waitfor mapped || fail "the editor did not come back: $(mapstate)"
  # The window manager may still be placing it when it is mapped.
  where() { [ "$(geometry "$editortitle")" = "$before" ]; }
  waitfor where || fail "the editor came back at $(geometry "$editortitle"), not $before"
  waitfor navy || fail "the editor came back without its picture"
  waitfor bash -c '[ "$(xdotool getactivewindow)" = "$0" ]' "$id" ||
    fail "the editor is not active after coming back"
fi

# Boxes open over the middle of the window that asked (their client areas'
# middles within a title bar of each other).
centred() {
  local ex ey ew eh bx by bw bh dx dy
  read -r ex ey ew eh <<< "$(geometry "$editortitle")"
  read -r bx by bw bh <<< "$(geometry "$1")"
  dx=$((bx + bw / 2 - ex - ew / 2)) dy=$((by + bh / 2 - ey - eh / 2))
  [ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] ||
    fail "'$1' stands at $bx,$by (${bw}×$bh), the editor at $ex,$ey (${ew}×$eh)"
}
gone() { ! visible "$1"; }
# 一括変更: Panel2 at 100,40 in Panel1, the button at 10,40 in it. Cancelled,
# the box gives its default, 3, to every frame.
clickin "$editortitle" 140 480
waitfor visible "表示間隔一括変更" || fail "no interval box"
centred "表示間隔一括変更"
xdotool key Escape
waitfor gone "表示間隔一括変更" || fail "the interval box stayed"

# おしまい: Panel1 at 0,390, the button at 660,140 (61×31) in the panel.
clickin "$editortitle" 690 545
waitfor visible "Quillane Ver1.88M" || fail "no confirmation box"
centred "Quillane Ver1.88M"
import -window root "$shots/quit-confirm.png"
if [ -n "${E2E_WM-}" ]; then
  # A message box asks the window manager for no minimise or maximise
  # (Motif functions 8 and 16).
  hints=$(xprop -id "$(window "Quillane Ver1.88M")" _MOTIF_WM_HINTS)
  grep -q "=" <<< "$hints" || fail "the message box gives no hints: $hints"
  functions=$(sed 's/.*= *//' <<< "$hints" | cut -d, -f2 | tr -d ' ')
  [ $((functions & 24)) -eq 0 ] || fail "the message box can be minimised or maximised: $hints"
fi
xdotool key Return
waitfor bash -c "! kill -0 $app 2> /dev/null" || fail "the program did not quit"
wait "$app" || fail "the program exited with an error"
app=""

grep -q "slidefilename=$work/demo.sld" "$work/karvent.ini" || fail "settings not written: $(cat "$work/karvent.ini")"
grep -q "color=16777215" "$work/karvent.ini" || fail "colour not written"
echo "PASS"

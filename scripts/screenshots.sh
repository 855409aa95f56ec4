#!/usr/bin/env bash
# Takes the README's screenshots from the built program on a private X
# server: the editor with the demo show, the slide list, the save window, the
# show range dialog with its video export button and the automatic show in
# the middle of revealing a picture. Writes docs/*.png,
# scaled down. Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh).
# Usage: bash scripts/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build}/quillane")
share=$(realpath share)
docs=$(realpath docs)
# The working folder has a path as a user's would read: the editor shows it.
E2E_WORK="$HOME/スライドショー見本"
if [ -e "$E2E_WORK" ]; then
  echo "$E2E_WORK exists already: move it away first" >&2
  exit 1
fi
mkdir -p "$E2E_WORK"
export E2E_WORK
source tests/e2e/lib.sh

# shot TITLE FILE WIDTH: the window titled TITLE, scaled to WIDTH pixels.
shot() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -resize "$3x" -strip -define png:exclude-chunks=date,time "$docs/$2"
  echo "wrote docs/$2"
}
# click X Y: a click at screen coordinates (the editor's client area starts
# at 2,2 without a window manager).
click() { xdotool mousemove "$1" "$2" click 1; }
raiseeditor() { xdotool search --onlyvisible --name "^$editortitle\$" windowraise; sleep 0.3; }

prepare "$work/demo.sld"
startx
startprogram
waitfor visible "$editortitle" || fail "the editor did not open"
sleep 2 # the demo loads a second after start
shot "$editortitle" editor.png 640

click 760 482 # 一覧
waitfor visible "スライド一覧" || fail "the list did not open"
sleep 2 # thumbnails arrive after the list's one-second refresh
shot "スライド一覧" list.png 640

raiseeditor
click 282 537 # 保存
waitfor visible "スライドﾌｧｲﾙの保存" || fail "the save window did not open"
sleep 0.5
shot "スライドﾌｧｲﾙの保存" save.png 480

raiseeditor
click 62 537 # スライドショー
waitfor visible "スライドショー上映範囲指定" || fail "the range dialog did not open"
sleep 0.5
xdotool mousemove 5 590 # no button lit by the pointer
sleep 0.3
shot "スライドショー上映範囲指定" range.png 400 # with 動画に書き出し
click 325 205 # 全コマ上映へ
waitfor visible slideshow || fail "the show did not open"
sleep 0.5
click 35 15 # Start
sleep 0.05 # part of the title picture revealed
shot slideshow slideshow.png 640

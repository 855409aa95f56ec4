#!/usr/bin/env bash
# A movie frame in both shows: the movie is seen on the screen, over the
# frame's picture, and the show keeps the keyboard. Under a window manager
# (E2E_WM=openbox) a movie in a window of its own would go behind the
# full-screen show and only be heard.
# Usage: movie_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

prepare "$work/movie.sld"
# A magenta movie of twenty seconds, MJPEG in AVI.
gst-launch-1.0 -q videotestsrc pattern=solid-color foreground-color=0xffff00ff num-buffers=200 ! \
  video/x-raw,width=320,height=240,framerate=10/1 ! jpegenc ! avimux ! \
  filesink location="$work/movie.avi" || fail "no test movie"
# Header: play once; one frame of twenty seconds with a picture and the movie.
printf '\r\n0\r\n\r\n1\r\nhyoshi.jpg\r\nmovie\r\nmovie.avi\r\n20\r\n' > "$work/movie.sld"
startx
startprogram
waitfor visible "$editortitle" || fail "no editor"
sleep 1.5 # the settings' slide file loads a second after start

# The movie's 640×480 box stands where a picture of that size does: at
# 310,112 on the 1280×800 screen in the automatic show, 310,80 in the manual.
movieseen() {
  local r g b
  IFS=, read -r r g b <<< "$(pixel 640 400)"
  [ "$r" -gt 200 ] && [ "$g" -lt 60 ] && [ "$b" -gt 200 ]
}
# The window titled $1 has the keyboard (under a window manager: is active).
haskeyboard() {
  [ -z "${E2E_WM-}" ] || [ "$(xdotool getactivewindow)" = "$(window "$1")" ]
}

# The automatic show: スライドショー, 全コマ上映へ, Start.
clickin "$editortitle" 60 535
waitfor visible "スライドショー上映範囲指定" || fail "no range dialog"
sleep 0.3
clickin "スライドショー上映範囲指定" 325 205
waitfor visible "slideshow" || fail "no show window"
sleep 0.5
clickin slideshow 35 15
waitfor movieseen || {
  cp "$shots/screen.png" "$shots/movie-auto-missing.png"
  fail "the automatic show's movie is not on the screen"
}
cp "$shots/screen.png" "$shots/movie-auto.png"
haskeyboard slideshow || fail "the movie took the keyboard from the automatic show"
# Esc ends the show and the movie with it.
xdotool key Escape
waitfor bash -c "! xdotool search --onlyvisible --name '^slideshow\$' > /dev/null 2>&1" || fail "the show did not end"
! movieseen || fail "the movie outlives the automatic show"

# The manual show: １コマ, then the start question answered with its default.
sleep 0.5
clickin "$editortitle" 140 535
waitfor visible "１コマショー開始コマの指定" || fail "no start question"
waitfor haskeyboard "１コマショー開始コマの指定" || fail "the start question has no keyboard"
sleep 0.3
xdotool key Return
manualtitle="１コマずつ表示（画面ダブルクリックでおしまい）"
waitfor visible "$manualtitle" || fail "no manual show"
waitfor movieseen || {
  cp "$shots/screen.png" "$shots/movie-manual-missing.png"
  fail "the manual show's movie is not on the screen"
}
cp "$shots/screen.png" "$shots/movie-manual.png"
haskeyboard "$manualtitle" || fail "the movie took the keyboard from the manual show"
# A double-click on the movie is one on the show: it ends.
xdotool mousemove 640 400 click --repeat 2 --delay 100 1
waitfor bash -c "! xdotool search --onlyvisible --name '^$manualtitle\$' > /dev/null 2>&1" || fail "the manual show did not end"
echo "PASS"

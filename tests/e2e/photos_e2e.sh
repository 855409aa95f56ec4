#!/usr/bin/env bash
# Today's photos in the automatic show on a real X server: a landscape camera
# photo larger than the screen, a portrait phone photo stored on its side
# with EXIF orientation 6, a PNG with transparency, an HEIC, and a frame whose
# movie is a phone's MP4 clip. Each picture is shown whole and upright; the
# movie is drawn on the show. Screenshots go to $E2E_SCREENSHOTS when set.
# Usage: photos_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

prepare "$work/photos.sld"
cd "$work"
# Landscape: 4000×3000, red left half, blue right half.
convert -size 2000x3000 xc:'#d00000' -size 2000x3000 xc:'#0000d0' +append -quality 85 land.jpg
# Portrait, as a phone stores it: the sensor's landscape pixels (green left,
# yellow right) and orientation 6, "turn a quarter clockwise": upright, green
# is on top.
convert -size 2000x3000 xc:'#00c000' -size 2000x3000 xc:'#e0e000' +append -quality 85 side.jpg
exif='\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
{ head -c 2 side.jpg; printf "$exif"; tail -c +3 side.jpg; } > portrait.jpg
# A PNG whose left half can be seen through: the black background shows there.
convert -size 400x300 xc:none -size 400x300 xc:'#ff00ff' +append alpha.png
# A phone's HEIC carries a 320×240 thumbnail, which the list shows.
convert -size 3000x2000 xc:'#00d0d0' PNG24:heic.png
heif-enc -q 80 -t 320 heic.png -o photo.heic
gst-launch-1.0 -q videotestsrc num-buffers=60 ! video/x-raw,width=320,height=240,framerate=20/1 ! \
  x264enc ! h264parse ! mp4mux ! filesink location=clip.mp4
# Header: play once; black background is set below; five frames.
printf '\r\n0\r\n\r\n1\r\n' > photos.sld
for frame in "land.jpg|landscape|" "portrait.jpg|portrait|" "alpha.png|alpha|" \
  "photo.heic|heic|" "|movie|clip.mp4"; do
  IFS='|' read -r image caption sound <<< "$frame"
  interval=3
  [ -n "$sound" ] && interval=4 # the movie's three seconds
  printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$image" "$caption" "$sound" "$interval" >> photos.sld
done
printf '[SLIDEFILE]\r\nslidefilename=%s\r\n[COLOR]\r\ncolor=0\r\n' "$work/photos.sld" > karvent.ini

startx
startprogram
waitfor visible "$editortitle" || fail "no editor"
sleep 1.5 # the settings' slide file loads a second after start
xdotool mousemove 62 537 click 1
waitfor visible "スライドショー上映範囲指定" || fail "no range dialog"
xdotool mousemove 325 205 click 1
waitfor visible "slideshow" || fail "no show window"
xdotool mousemove 35 15 click 1

# On the 1280×800 screen the area below the caption bar is 1280×768.
colour() { # x y: "red" "green" … by the strongest channels
  local r g b
  IFS=, read -r r g b <<< "$(pixel "$1" "$2")"
  colourof "$r" "$g" "$b"
}
colourof() { # r g b
  local r=$1 g=$2 b=$3
  if [ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -lt 80 ]; then echo yellow
  elif [ "$r" -gt 150 ] && [ "$b" -gt 150 ] && [ "$g" -lt 80 ]; then echo magenta
  elif [ "$g" -gt 150 ] && [ "$b" -gt 150 ] && [ "$r" -lt 80 ]; then echo cyan
  elif [ "$r" -gt 150 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ]; then echo red
  elif [ "$g" -gt 150 ] && [ "$r" -lt 80 ] && [ "$b" -lt 80 ]; then echo green
  elif [ "$b" -gt 150 ] && [ "$r" -lt 80 ] && [ "$g" -lt 80 ]; then echo blue
  elif [ "$r" -lt 40 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]; then echo black
  else echo other; fi
}
is() { [ "$(colour "$2" "$3")" = "$1" ]; }
# Tiles arrive in the pattern's order, so each point is waited for.

# Landscape 4000×3000 fitted to 1024×768 at 118,32: both halves show.
waitfor is blue 1100 400 || fail "the landscape photo is not shown whole"
waitfor is red 150 400 || fail "the landscape photo's left half"
cp "$shots/screen.png" "$shots/photos-landscape.png"
# Portrait 3000×4000 upright, fitted to 576×768 at 342,32: green on top.
waitfor is yellow 630 700 || fail "the portrait photo is not upright"
waitfor is green 630 100 || fail "the portrait photo's top"
cp "$shots/screen.png" "$shots/photos-portrait.png"
# The PNG (800×300) at 230,202: the background through its left half.
waitfor is magenta 830 350 || fail "the PNG is not shown"
waitfor is black 430 350 || fail "the PNG's transparent half"
cp "$shots/screen.png" "$shots/photos-png.png"
# The HEIC 3000×2000 fitted to 1152×768 at 54,32.
waitfor is cyan 640 400 || fail "the HEIC is not shown"
cp "$shots/screen.png" "$shots/photos-heic.png"
# The movie frame: the phone's clip plays inside the show, in a 640×480 box
# where a picture of that size stands (310,112), its colour bars filling the
# box: the first bar is a light grey.
moviepicture() {
  local r g b
  IFS=, read -r r g b <<< "$(pixel 360 200)"
  [ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -gt 150 ]
}
waitfor moviepicture || fail "the movie is not on the show"
cp "$shots/screen.png" "$shots/photos-movie.png"
waitfor bash -c "! xdotool search --onlyvisible --name '^slideshow\$' > /dev/null 2>&1" ||
  fail "the show did not end"

# The slide list's thumbnails (the camera photos from their DC coefficients,
# the HEIC from its own thumbnail): each stretched into its box, the portrait
# upright.
clickin "$editortitle" 755 480
waitfor visible "スライド一覧" || fail "no slide list"
inlist() { [ "$(IFS=, read -r r g b <<< "$(pixelin "スライド一覧" "$2" "$3")"; colourof "$r" "$g" "$b")" = "$1" ]; }
waitfor inlist red 60 85 || fail "the landscape thumbnail's left half"
inlist blue 180 85 || fail "the landscape thumbnail's right half"
inlist green 330 30 || fail "the portrait thumbnail is not upright"
inlist yellow 330 140 || fail "the portrait thumbnail's bottom"
inlist cyan 120 300 || fail "the HEIC thumbnail"
cp "$shots/screen.png" "$shots/photos-list.png"
echo "PASS"

#!/usr/bin/env bash
# The export from the command line: no display, relative paths from the
# current folder, exit codes, no file left behind by a failure.
# Usage: export_e2e.sh PROGRAM SHARE
set -uo pipefail
program=$1
share=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/err.log" 2> /dev/null
  exit 1
}

mkdir -p "$work/home" "$work/show" "$work/out"
cp "$share"/mascot.bmp "$share"/avi.bmp "$work/home/"
cp "$share"/demo/* "$work/show/"
# The slide file's own paths are relative to the working folder, as in the
# program: the show's pictures are there.
cp "$share"/demo/*.jpg "$work/home/"
cd "$work/home"
unset DISPLAY

"$program" --export ../show/demo.sld ../out/two.webm --size 1280x720 --range 2-3 --seed 1 \
  2> "$work/err.log" || fail "export exited $?"
[ -s "$work/out/two.webm" ] || fail "no video written"
grep -q "書き出しました" "$work/err.log" || fail "no report on stderr"
[ -z "$(ls -A "$work/out" | grep -v '^two.webm$')" ] || fail "files left behind: $(ls -A "$work/out")"

# A crossfade at 60 frames a second: half-way through the second frame's
# fade (3.5 s) the video shows neither picture alone but their mix.
shots=${E2E_SCREENSHOTS:-$work}
"$program" --export ../show/demo.sld ../out/fade.mp4 --size 1280x720 --range 2-3 --seed 1 \
  --transition crossfade --fps 60 2> "$work/err.log" || fail "crossfade export exited $?"
grep -q "6.0 秒の動画" "$work/err.log" || fail "the report does not tell 6 s"
frame() { # frame NUMBER NAME: the video frame taken out as a picture
  ffmpeg -v error -y -i "$work/out/fade.mp4" -vf "select=eq(n\,$1)" -frames:v 1 "$shots/$2.png" ||
    fail "no frame $1"
}
frame 170 export-held-first
frame 210 export-crossfade-half
frame 270 export-held-second
difference() { compare -metric AE -fuzz 10% "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1; }
for held in export-held-first export-held-second; do
  [ "$(difference export-crossfade-half $held)" -gt 100000 ] ||
    fail "the half-way frame is too like $held"
done
for bad in "--transition wipe" "--fps 25"; do
  # shellcheck disable=SC2086
  "$program" --export ../show/demo.sld ../out/x.mp4 $bad 2> "$work/err.log"
  [ $? -eq 2 ] || fail "$bad should exit 2"
done

"$program" --export ../show/demo.sld ../out/x.mp4 --size 640x480 2> "$work/err.log"
[ $? -eq 2 ] || fail "an unknown size should exit 2"
"$program" --export ../show/missing.sld ../out/x.mp4 2> "$work/err.log"
[ $? -eq 1 ] || fail "a missing slide file should exit 1"
"$program" --export ../show/demo.sld ../nowhere/x.mp4 2> "$work/err.log"
[ $? -eq 1 ] || fail "an unwritable folder should exit 1"
grep -q "書き込めません" "$work/err.log" || fail "no reason given"
[ ! -e "$work/out/x.mp4" ] || fail "a failed export left a file"

# GStreamer comes in a module beside the program: a program without it says
# so and writes nothing.
mkdir "$work/bare"
cp "$program" "$work/bare/"
env -u QUILLANE_MODULE_DIR "$work/bare/$(basename "$program")" --export ../show/demo.sld \
  ../out/y.mp4 2> "$work/err.log"
[ $? -eq 1 ] || fail "a missing GStreamer module should exit 1"
grep -q "libquillane_gst.so" "$work/err.log" || fail "the missing module is not named"
[ ! -e "$work/out/y.mp4" ] || fail "an export without its module left a file"
echo "export e2e: ok"

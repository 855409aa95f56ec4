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

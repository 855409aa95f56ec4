#!/usr/bin/env bash
# The command line without a display: the help, the version, an unknown
# option; the export with relative paths from the current folder, the show's
# bare names beside it, missing pictures told, exit codes, no file left
# behind by a failure.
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
cd "$work/home"
unset DISPLAY WAYLAND_DISPLAY

"$program" --help > "$work/out.log" 2> "$work/err.log" || fail "--help exited $?"
grep -q "^使い方: quillane" "$work/out.log" || fail "no usage on stdout: $(cat "$work/out.log")"
grep -q "quillane --export" "$work/out.log" || fail "the usage lacks the export"
[ ! -s "$work/err.log" ] || fail "--help wrote to stderr"
"$program" --version > "$work/out.log" 2> "$work/err.log" || fail "--version exited $?"
grep -qx "Quillane Ver1.88M" "$work/out.log" || fail "version: $(cat "$work/out.log")"
for option in --frobnicate -x; do
  "$program" "$option" > "$work/out.log" 2> "$work/err.log"
  [ $? -eq 2 ] || fail "the unknown option $option should exit 2"
  grep -q -- "$option" "$work/err.log" || fail "the unknown option $option is not named"
  grep -q "^使い方: quillane" "$work/err.log" || fail "no usage after the unknown option $option"
done

# The show's bare names are beside it, as after opening it in the editor; a
# missing picture is told, each frame with it.
sed 's/^natsu\.jpg\r$/nothere.jpg\r/' "$work/show/demo.sld" > "$work/show/gap.sld"
"$program" --export ../show/gap.sld ../out/gap.webm --size 1280x720 --range 1-4 --seed 1 \
  2> "$work/err.log" || fail "export with a missing picture exited $?"
grep -q "コマ 3 の画像 nothere.jpg が見つからない" "$work/err.log" || fail "the missing picture is not told"
[ "$(grep -c "見つからない" "$work/err.log")" -eq 1 ] || fail "pictures beside the show are not found"
rm "$work/out/gap.webm"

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
frame() { # frame NUMBER NAME: the video frame taken out as a picture (a held
  # picture is one long frame in the file: a player repeats it at 60 a second)
  ffmpeg -v error -y -i "$work/out/fade.mp4" -vf "fps=60,select=eq(n\,$1)" -frames:v 1 \
    "$shots/$2.png" ||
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

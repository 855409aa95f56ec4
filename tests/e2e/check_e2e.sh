#!/usr/bin/env bash
# quillane --check on a show made on Windows and copied here with its folder:
# each material found as written, elsewhere (and where) or missing, the
# count, and the exit codes. No display.
# Usage: check_e2e.sh PROGRAM SHARE
set -uo pipefail
program=$1
share=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/out.log" "$work/err.log" 2> /dev/null
  exit 1
}
unset DISPLAY WAYLAND_DISPLAY

show=$work/old
mkdir -p "$show/Pics" "$show/表" "$work/elsewhere"
cp "$share/demo/haru.jpg" "$show/Pics/haru.jpg"
cp "$share/demo/natsu.jpg" "$show/表/NATSU.jpg"
cp "$share/demo/aki.jpg" "$show/aki.jpg"
cp "$share/demo/aki.jpg" "$show/Bgm.mid"
# CP932, CR LF: 旅行 is 97 B7 8D 73, 表 is 95 5C (a "\" second byte).
{
  printf '\r\n-1\r\nC:\\MUSIC\\bgm.mid\r\n3\r\n'
  printf 'D:\\\x97\xb7\x8d\x73\\pics\\Haru.JPG\r\n\r\n\r\n3\r\n'
  printf '\\\\server\\share\\\x95\x5c\\natsu.jpg\r\n\r\n\r\n3\r\n'
  printf 'aki.jpg\r\n\r\n\r\n3\r\n'
  printf 'C:\\gone\\fuyu.bmp\r\n\r\n\r\n3\r\n'
  printf 'D:\\\x97\xb7\x8d\x73\\pics\\Haru.JPG\r\n\r\n\r\n3\r\n'
} > "$show/old.sld"

cd "$work/elsewhere"
"$program" --check ../old/old.sld > "$work/out.log" 2> "$work/err.log"
[ $? -eq 1 ] || fail "a missing material should exit 1"
expect() {
  grep -qxF "$1" "$work/out.log" || fail "no line: $1"
}
expect "別の場所  メイン音楽 C:\\MUSIC\\bgm.mid → Bgm.mid"
expect "別の場所  コマ 1 の画像 D:\\旅行\\pics\\Haru.JPG → Pics/haru.jpg"
expect "別の場所  コマ 2 の画像 \\\\server\\share\\表\\natsu.jpg → 表/NATSU.jpg"
expect "あり      コマ 3 の画像 aki.jpg"
expect "なし      コマ 4 の画像 C:\\gone\\fuyu.bmp"
expect "素材 5 件: そのままあり 1、別の場所 3、なし 1"
[ "$(wc -l < "$work/out.log")" -eq 6 ] || fail "a material named twice is told once"

cp "$share/demo/fuyu.bmp" "$show/FUYU.BMP"
"$program" --check ../old/old.sld > "$work/out.log" 2> "$work/err.log" || fail "all found should exit 0, not $?"
expect "別の場所  コマ 4 の画像 C:\\gone\\fuyu.bmp → FUYU.BMP"
expect "素材 5 件: そのままあり 1、別の場所 4、なし 0"

"$program" --check ../old/none.sld > "$work/out.log" 2> "$work/err.log"
[ $? -eq 1 ] || fail "a missing slide file should exit 1"
grep -q "none.sld を開けません" "$work/err.log" || fail "the missing slide file is not named"
"$program" --check > "$work/out.log" 2> "$work/err.log"
[ $? -eq 2 ] || fail "no slide file should exit 2"
grep -q "使い方: quillane --check" "$work/err.log" || fail "no usage"
"$program" --help > "$work/out.log" || fail "--help exited $?"
grep -q "quillane --check SHOW.sld" "$work/out.log" || fail "the usage lacks --check"
echo "check e2e: ok"

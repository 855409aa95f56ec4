#!/usr/bin/env bash
# Printing the actual-size window through Qt's own print dialog, with no print
# system: the dialog offers ~/quillane-print.pdf, and pressing 印刷 unchanged
# writes it and says so.
# Usage: print_e2e.sh <quillane binary> <share folder>
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# With a print system the dialog would pick a real printer.
if command -v lpstat > /dev/null && lpstat -r 2> /dev/null | grep -q "is running"; then
  echo "SKIP: a print system is running"
  exit 77
fi

# The frame names its picture by its whole path, which the dialog once joined
# to the home folder as the file to print to.
prepare "$work/print.sld"
printf '\r\n0\r\n\r\n3\r\n%s/hyoshi.jpg\r\n\r\n\r\n3\r\n' "$work" > "$work/print.sld"
export HOME="$work/home"
mkdir "$HOME"
startx
startprogram
waitfor visible "$editortitle" || fail "no editor"
sleep 1.5 # the settings' slide file loads a second after start

clickin "$editortitle" 755 480 # 一覧
waitfor visible "スライド一覧" || fail "no slide list"
# 実寸表示: the eighth choice of RadioGroup1 (at 210,0 in Panel1 at 10,410).
clickin "スライド一覧" 456 477
read -r x y _ _ <<< "$(geometry "スライド一覧")"
xdotool mousemove $((x + 60)) $((y + 85)) click --repeat 2 --delay 80 1
waitfor visible "$work/hyoshi.jpg" || fail "no actual-size window"

# The menu bar's one menu, then its one item.
clickin "$work/hyoshi.jpg" 60 10
sleep 0.5
xdotool key Down Return
dialog() { xdotool search --onlyvisible --name '^(印刷|Print)$' 2> /dev/null | head -1; }
waitfor dialog > /dev/null || fail "no print dialog"
sleep 0.5
import -window root "$shots/print-dialog.png"
xdotool key Return
waitfor visible "Quillane Ver1.88M" || fail "no notice that the PDF was printed"
import -window root "$shots/print-done.png"
pdf="$HOME/quillane-print.pdf"
[ "$(head -c 5 "$pdf" 2> /dev/null)" = "%PDF-" ] || fail "no PDF at $pdf: $(ls -A "$HOME")"
[ -z "$(find "$work" -name '*.pdf' ! -path "$pdf")" ] || fail "other PDF files: $(find "$work" -name '*.pdf')"
echo "PASS"

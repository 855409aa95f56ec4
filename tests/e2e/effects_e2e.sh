#!/usr/bin/env bash
# The show's effects on a real screen: the automatic show and the manual
# show change frames by the effect the settings file names, taken mid-effect
# and held, and the mid-effect screen is neither frame alone.
# Usage: effects_e2e.sh <quillane binary> <share folder> crossfade|kenburns
set -euo pipefail
program=$(realpath "$1")
share=$(realpath "$2")
effect=$3
source "$(dirname "$0")/lib.sh"

prepare "$work/three.sld"
printf '[DISPLAY]\r\ntransition=%s\r\n' "$effect" >> "$work/karvent.ini"
# Header: play once; three three-second frames.
printf '\r\n0\r\n\r\n3\r\nhyoshi.jpg\r\none\r\n\r\n3\r\nharu.jpg\r\ntwo\r\n\r\n3\r\nnatsu.jpg\r\nthree\r\n\r\n3\r\n' > "$work/three.sld"
startx
startprogram
waitfor visible "$editortitle" || fail "no editor"
sleep 1.5 # the settings' slide file loads a second after start

shot() { import -window root "$shots/$1.png"; }
# How many pixels of two screenshots differ clearly.
differ() { compare -metric AE -fuzz 8% "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Moments are counted from a mark, not from the last sleep: a screenshot
# itself takes a while on a busy machine, and the fade lasts a second.
mark() { started=$(date +%s.%N); }
at() { # at SECONDS: waits until SECONDS after the mark
  local left
  left=$(awk -v s="$started" -v d="$1" -v now="$(date +%s.%N)" 'BEGIN { l = s + d - now; print (l > 0 ? l : 0) }')
  sleep "$left"
}
between() { # between MID BEFORE AFTER: the mid screen is neither
  [ "$(differ "$1" "$2")" -gt 20000 ] || fail "$1 is $2"
  [ "$(differ "$1" "$3")" -gt 20000 ] || fail "$1 is $3"
}

# The automatic show: the second frame comes 3 s after Start and dissolves
# over the first for a second.
clickin "$editortitle" 60 535
waitfor visible "スライドショー上映範囲指定" || fail "no range dialog"
sleep 0.3
shot range-dialog
clickin "スライドショー上映範囲指定" 325 205
waitfor visible "slideshow" || fail "no show window"
sleep 0.5
clickin slideshow 35 15
mark
at 2.4
shot "auto-$effect-first"
at 3.4
shot "auto-$effect-mid"
at 5.0
shot "auto-$effect-second"
between "auto-$effect-mid" "auto-$effect-first" "auto-$effect-second"
waitfor bash -c "! xdotool search --onlyvisible --name '^slideshow\$' > /dev/null 2>&1" ||
  fail "the show did not end"

# The manual show: a step to the next frame dissolves over a second.
manualtitle="１コマずつ表示（画面ダブルクリックでおしまい）"
clickin "$editortitle" 140 535
waitfor visible "１コマショー開始コマの指定" || fail "no start question"
xdotool windowfocus --sync "$(window "１コマショー開始コマの指定")" key Return
waitfor visible "$manualtitle" || fail "no manual show"
sleep 1.5
shot "manual-$effect-first"
xdotool windowfocus --sync "$(window "$manualtitle")" key Right
mark
at 0.4
shot "manual-$effect-mid"
at 1.9
shot "manual-$effect-second"
between "manual-$effect-mid" "manual-$effect-first" "manual-$effect-second"
if [ "$effect" = kenburns ]; then
  # Still moving a few seconds after the step.
  sleep 1.5
  shot "manual-$effect-later"
  [ "$(differ "manual-$effect-later" "manual-$effect-second")" -gt 2000 ] ||
    fail "the picture does not move"
fi
xdotool key Escape
waitfor bash -c "! xdotool search --onlyvisible --name '^$manualtitle\$' > /dev/null 2>&1" ||
  fail "the manual show did not end"
echo "PASS"

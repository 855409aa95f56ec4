#!/usr/bin/env bash
# Draws the program's own pictures and the demo show, from nothing:
#
#   share/mascot.bmp    320x240  "no picture / picture cannot be shown" placeholder
#   share/avi.bmp       200x150  stands for a movie (AVI) frame
#   share/blank.bmp     200x150  an empty slot of the slide list
#   share/demo/         a small demo show: five JPEG pictures, one BMP, one icon
#                       and demo.sld, the slide file that plays them
#
# The program reads mascot.bmp, avi.bmp and blank.bmp from its working folder;
# avi.bmp and blank.bmp are 4:3 so that they fill the list's 200x150 thumbnail
# boxes, mascot.bmp fits the editor's picture box and sits centred in the shows.
# The demo files are meant to be copied together into one folder: demo.sld names
# its pictures by bare file name, which the program opens relative to its
# working folder.
#
# Everything is drawn with ImageMagick 6 (convert) and the IPA Gothic fonts
# (IPA P Gothic, Debian package fonts-ipafont-gothic); the slide file's Shift-JIS bytes come
# from iconv. The output is deterministic: scattered shapes use a fixed-seed
# generator of this script, and the image files carry no dates. The generated
# files are committed; run this script again only to change them.
#
# Usage: bash scripts/make-share-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

FONT=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf   # IPA P Gothic (proportional)
[ -r "$FONT" ] || { echo "missing font $FONT (install fonts-ipafont-gothic)" >&2; exit 1; }
for tool in convert iconv; do
  command -v "$tool" >/dev/null || { echo "missing tool $tool" >&2; exit 1; }
done

# One thread and a fixed locale keep the output byte for byte the same.
export MAGICK_THREAD_LIMIT=1
export LC_ALL=C.UTF-8

SHARE=share
DEMO=share/demo
mkdir -p "$SHARE" "$DEMO"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# ---------------------------------------------------------------- helpers

# save_bmp IN OUT: a 24-bit uncompressed Windows bitmap (BMP version 3).
save_bmp() {
  convert "$1" -background white -alpha remove -alpha off -type TrueColor BMP3:"$2"
}

# save_jpg IN OUT: baseline JPEG, quality 85, no metadata.
save_jpg() {
  convert "$1" -alpha off -strip -sampling-factor 2x2 -interlace none -quality 85 "$2"
}

# Deterministic pseudo-random numbers (a 31-bit linear congruential generator).
SEED=20240401
# rnd N: sets R to a number in 0 .. N-1.
rnd() {
  SEED=$(( (SEED * 1103515245 + 12345) % 2147483648 ))
  R=$(( (SEED / 65536) % $1 ))
}

# feather X Y SCALE ANGLE FACE [OUTLINE]: MVG that draws the quill mascot,
# centred on the vane at (X,Y), SCALE times its 176-pixel design length, turned
# by ANGLE degrees; FACE=1 adds its eyes, cheeks and smile. A thicker OUTLINE
# than the usual 2 (for the smallest icon) also leaves out the fine barbs.
feather() {
  local x=$1 y=$2 s=$3 a=$4 face=$5 outline=${6:-2}
  local m="push graphic-context
    translate $x,$y scale $s,$s rotate $a
    fill '#A8CDEB' stroke '#4E7FA8' stroke-width $outline
    path 'M -50,0 C -32,-31 40,-35 84,0 C 40,29 -26,31 -50,0 Z'"
  if [ "$outline" = 2 ]; then
    m+="
    stroke '#86B2D8' stroke-width 1.5
    line -24,0 -34,-15  line -4,0 -12,-21  line 44,0 40,-18  line 62,0 60,-12
    line -24,0 -32,14   line -4,0 -10,19   line 44,0 42,15   line 62,0 61,9
    stroke '#6F9CC4' stroke-width 1.5 line -50,0 70,0"
  fi
  m+="
    stroke none fill '#3F5F7E' path 'M -50,-$((outline + 1)) L -92,0 L -50,$((outline + 1)) Z'"
  if [ "$face" = 1 ]; then
    # The face is drawn upright, whatever the feather's angle.
    m+="
    rotate $(( -a ))
    stroke none fill '#2F3B48'
    ellipse -9,-4 3.5,5 0,360  ellipse 12,-12 3.5,5 0,360
    fill '#FFFFFF' circle -8,-6 -7,-6  circle 13,-14 14,-14
    fill '#F3A3A3' ellipse -17,7 6,3.5 0,360  ellipse 23,-5 6,3.5 0,360
    fill none stroke '#2F3B48' stroke-width 2 path 'M -3,5 Q 5,10 11,0'"
  fi
  m+="
    pop graphic-context"
  printf '%s' "$m"
}


# ---------------------------------------------------------------- mascot.bmp
# A smiling blue quill writing a little ink line, over "画像がありません".
convert -size 320x240 gradient:'#FFFBF3-#FBECD6' \
  -fill none -stroke '#E3CBA4' -strokewidth 2 -draw "roundrectangle 6,6 313,233 18,18" \
  -stroke none -fill '#EFE0C8' -draw "ellipse 170,150 58,6 0,360" \
  -fill none -stroke '#5B7896' -strokewidth 2 \
  -draw "path 'M 34,150 C 42,138 52,138 56,148 C 60,158 70,158 76,148 S 84,142 88,145'" \
  -stroke none -fill '#5B7896' -draw "circle 88,145 90,145" \
  -draw "$(feather 162 88 1 -38 1)" \
  -font "$FONT" -gravity north \
  -fill '#5A4632' -pointsize 24 -annotate +0+166 '画像がありません' \
  -fill '#A08A70' -pointsize 12 -annotate +0+201 'Quillane' \
  "$TMP/mascot.png"
save_bmp "$TMP/mascot.png" "$SHARE/mascot.bmp"

# ---------------------------------------------------------------- avi.bmp
# A piece of film with sprocket holes, a play button and "AVI 動画".
holes=""
for x in $(seq 6 20 186); do
  holes+="roundrectangle $x,5 $((x + 9)),13 2,2 roundrectangle $x,136 $((x + 9)),144 2,2 "
done
convert -size 200x150 xc:'#23272E' \
  \( -size 184x110 gradient:'#46607E-#2E3E52' \) -geometry +8+20 -composite \
  -fill '#E9E4D8' -draw "$holes" \
  -fill none -stroke '#5F7A99' -strokewidth 1 -draw "rectangle 8,20 191,129" \
  -stroke none -fill '#F5F2EA' -draw "circle 100,62 100,36" \
  -fill '#E0673A' -draw "polygon 93,48 93,76 116,62" \
  -font "$FONT" -gravity north -fill '#F5F2EA' -pointsize 22 -annotate +0+96 'AVI 動画' \
  "$TMP/avi.png"
save_bmp "$TMP/avi.png" "$SHARE/avi.bmp"

# ---------------------------------------------------------------- blank.bmp
# A quiet light panel with a dashed outline and "空き".
convert -size 200x150 gradient:'#F3F5F8-#E7EBF0' \
  -fill none -stroke '#B9C3CF' -strokewidth 2 \
  -draw "stroke-dasharray 8 6 roundrectangle 10,10 189,139 12,12" \
  -stroke none -font "$FONT" -gravity center -fill '#9AA6B4' -pointsize 30 -annotate +0+0 '空き' \
  "$TMP/blank.png"
save_bmp "$TMP/blank.png" "$SHARE/blank.bmp"

# ---------------------------------------------------------------- demo pictures

# title_args TITLE SIZE X Y COLOUR SHADOW [GRAVITY]: sets TA to the arguments
# that write TITLE at offset (X,Y) (north-west gravity unless GRAVITY is given)
# with a shadow 3 pixels down and right.
title_args() {
  local t=$1 size=$2 x=$3 y=$4 colour=$5 shadow=$6 gravity=${7:-northwest}
  TA=(-font "$FONT" -gravity "$gravity" -pointsize "$size"
      -fill "$shadow" -annotate "+$((x + 3))+$((y + 3))" "$t"
      -fill "$colour" -annotate "+$x+$y" "$t")
}

# clear_of X Y X1 Y1 X2 Y2: true when (X,Y) lies outside the box (X1,Y1)-(X2,Y2),
# to keep scattered shapes off the titles.
clear_of() {
  [ "$1" -lt "$3" ] || [ "$1" -gt "$5" ] || [ "$2" -lt "$4" ] || [ "$2" -gt "$6" ]
}

# blossom X Y SIZE TURN: a five-petal cherry flower.
blossom() {
  local x=$1 y=$2 s=$3 t=$4 k m
  m="push graphic-context translate $x,$y rotate $t fill '#F8BBD0' stroke '#F48FB1' stroke-width 1"
  for k in 0 72 144 216 288; do
    m+=" push graphic-context rotate $k ellipse 0,-$((s * 55 / 100)) $((s * 36 / 100)),$((s * 55 / 100)) 0,360 pop graphic-context"
  done
  m+=" stroke none fill '#FCE4EC' circle 0,0 0,$((s * 22 / 100)) fill '#E57399' circle 0,0 0,$((s * 9 / 100 + 1)) pop graphic-context"
  printf '%s ' "$m"
}

# maple X Y SIZE TURN COLOUR: a five-pointed maple leaf with its stem.
maple() {
  local x=$1 y=$2 s=$3 t=$4 c=$5
  printf "push graphic-context translate %s,%s rotate %s scale %s,%s fill '%s' stroke none \
polygon 0,-10 2,-4 7,-7 5.5,-1.5 10,-1 5,2.5 6.5,6 1,4 1,9 -1,9 -1,4 -6.5,6 -5,2.5 -10,-1 -5.5,-1.5 -7,-7 -2,-4 \
stroke '%s' stroke-width 0.4 line 0,9 0,-7 pop graphic-context " "$x" "$y" "$t" "$s" "$s" "$c" '#7A2E12'
}

# hyoshi.jpg: the title picture.
stars=""
for i in $(seq 1 70); do
  rnd 800; sx=$R; rnd 600; sy=$R; rnd 3; sr=$R
  stars+="circle $sx,$sy $sx,$((sy + sr / 2 + 1)) "
done
title_args 'Quillane' 88 400 150 '#FFFFFF' '#0E1B2E'; t1=("${TA[@]}")
title_args 'デモ スライドショー' 40 404 270 '#FFF3D6' '#0E1B2E'; t2=("${TA[@]}")
title_args '春・夏・秋・冬　四季のアルバム' 26 406 340 '#CFE3F5' '#0E1B2E'; t3=("${TA[@]}")
convert -size 800x600 gradient:'#13243D-#3C6E9C' \
  -fill '#FFFFFF33' -draw "$stars" \
  -fill '#FFFFFF14' -draw "circle 230,300 230,100" \
  -draw "$(feather 230 290 2.2 -40 1)" \
  "${t1[@]}" "${t2[@]}" "${t3[@]}" \
  -fill '#FFFFFF55' -draw "rectangle 404,328 760,329" \
  "$TMP/hyoshi.png"
save_jpg "$TMP/hyoshi.png" "$DEMO/hyoshi.jpg"

# haru.jpg: spring, a blossoming cherry branch and drifting petals over green hills.
flowers=""
for p in 772,34 716,70 650,98 580,132 512,150 694,124 664,196 598,86 566,50 \
         742,96 620,140 540,112; do
  rnd 10; fs=$((R + 18)); rnd 72
  flowers+=$(blossom "${p%,*}" "${p#*,}" "$fs" "$R")
done
petals=""
n=0
while [ $n -lt 26 ]; do
  rnd 800; px=$R; rnd 470; py=$R; rnd 180; pt=$R
  clear_of "$px" "$py" 40 40 480 350 || continue
  petals+="push graphic-context translate $px,$py rotate $pt ellipse 0,0 7,4 0,360 pop graphic-context "
  n=$((n + 1))
done
title_args '春' 190 60 60 '#C2185B' '#FFFFFFAA'; t1=("${TA[@]}")
title_args 'はる　桜の花がひらく季節' 34 70 290 '#8E1B4A' '#FFFFFFAA'; t2=("${TA[@]}")
convert -size 800x600 gradient:'#CFE8FF-#FFE6EE' \
  -fill '#B9DFA8' -draw "ellipse 180,640 460,170 0,360" \
  -fill '#9CCF8C' -draw "ellipse 690,660 420,190 0,360" \
  -fill none -stroke '#7B5544' -strokewidth 12 -draw "path 'M 830,20 C 720,50 620,110 500,150'" \
  -strokewidth 7 -draw "path 'M 700,66 C 690,120 670,170 650,210'" \
  -strokewidth 5 -draw "path 'M 612,116 C 600,90 590,70 570,52'" \
  -stroke none -draw "$flowers" \
  -fill '#F8BBD0' -stroke '#F48FB1' -strokewidth 1 -draw "$petals" \
  -stroke none "${t1[@]}" "${t2[@]}" \
  "$TMP/haru.png"
save_jpg "$TMP/haru.png" "$DEMO/haru.jpg"

# natsu.jpg: summer, sun, clouds, sea and beach.
rays=""
for k in $(seq 0 30 330); do
  rays+="push graphic-context translate 630,140 rotate $k line 0,-78 0,-104 pop graphic-context "
done
waves=""
for row in 0 1 2; do
  wy=$((405 + row * 30))
  for wx in $(seq $((row * 40 - 40)) 110 800); do
    waves+="path 'M $wx,$wy q 14,-9 28,0 t 28,0' "
  done
done
title_args '夏' 190 60 60 '#FFFFFF' '#0B4F8A88'; t1=("${TA[@]}")
title_args 'なつ　青い空と海、まぶしい太陽' 34 70 290 '#FFFFFF' '#0B4F8A88'; t2=("${TA[@]}")
convert -size 800x600 gradient:'#1E7FD8-#BFE8FF' \
  \( -size 800x130 gradient:'#1B8FC9-#0A5C99' \) -geometry +0+380 -composite \
  -fill '#FFE3B3' -draw "path 'M 0,520 C 200,490 420,540 800,500 L 800,600 L 0,600 Z'" \
  -fill '#FFF59D' -stroke '#FFEE58' -strokewidth 6 -draw "$rays" \
  -stroke none -fill '#FFE94D' -draw "circle 630,140 630,72" \
  -fill '#FFFFFFEE' -draw "circle 420,110 420,80 circle 460,95 460,55 circle 505,112 505,82 ellipse 462,122 70,18 0,360" \
  -fill none -stroke '#FFFFFF99' -strokewidth 2.5 -draw "$waves" \
  -stroke none "${t1[@]}" "${t2[@]}" \
  "$TMP/natsu.png"
save_jpg "$TMP/natsu.png" "$DEMO/natsu.jpg"

# aki.jpg: autumn, a big moon over mountains and falling maple leaves.
leaves=""
colours=('#D84315' '#EF6C00' '#F9A825' '#C62828' '#A1662F')
n=0
while [ $n -lt 24 ]; do
  rnd 800; lx=$R; rnd 600; ly=$R; rnd 20; ls=$(( R / 5 + 2 )); rnd 360; lt=$R; rnd 5
  clear_of "$lx" "$ly" 30 40 520 360 || continue
  leaves+=$(maple "$lx" "$ly" "$ls" "$lt" "${colours[$R]}")
  n=$((n + 1))
done
title_args '秋' 190 60 60 '#8C2A0C' '#FFF3E0AA'; t1=("${TA[@]}")
title_args 'あき　紅葉の山に月がのぼる' 34 70 290 '#6D1F08' '#FFF3E0AA'; t2=("${TA[@]}")
convert -size 800x600 gradient:'#FFE7C2-#FF9A62' \
  -fill '#FFF8E1' -draw "circle 590,190 590,110" \
  -fill '#FFF8E155' -draw "circle 590,190 590,96" \
  -fill '#B4553A' -draw "polygon 0,600 0,430 140,350 260,420 400,330 560,440 700,380 800,430 800,600" \
  -fill '#7E3A2B' -draw "polygon 0,600 0,500 180,440 330,500 470,430 640,510 800,470 800,600" \
  -draw "$leaves" \
  "${t1[@]}" "${t2[@]}" \
  "$TMP/aki.png"
save_jpg "$TMP/aki.png" "$DEMO/aki.jpg"

# fuyu.bmp: winter, a snowman under falling snow at night (a smaller picture,
# kept as a bitmap to show that kind).
snow=""
n=0
while [ $n -lt 80 ]; do
  rnd 400; sx=$R; rnd 300; sy=$R; rnd 3; sr=$((R + 1))
  clear_of "$sx" "$sy" 18 12 220 160 || continue
  snow+="circle $sx,$sy $sx,$((sy + sr)) "
  n=$((n + 1))
done
title_args '冬' 96 26 18 '#FFFFFF' '#0A1630'; t1=("${TA[@]}")
title_args 'ふゆ　雪の夜は静か' 20 30 130 '#E3EEFF' '#0A1630'; t2=("${TA[@]}")
convert -size 400x300 gradient:'#0E1D40-#44689C' \
  -fill '#FFF6D5' -draw "circle 330,60 330,30" \
  -fill '#1A2C55' -draw "circle 342,52 342,24" \
  -fill '#DCE8F7' -draw "ellipse 90,330 230,90 0,360" \
  -fill '#F4F8FD' -draw "ellipse 330,340 220,95 0,360" \
  -fill '#FFFFFF' -stroke '#C9D8EC' -strokewidth 1.5 \
  -draw "circle 290,232 290,198 circle 290,178 290,154" \
  -stroke none -fill '#1F2A3A' -draw "circle 282,174 282,171 circle 298,174 298,171" \
  -draw "circle 290,218 290,215.5 circle 290,236 290,233.5" \
  -fill '#F08030' -draw "polygon 290,180 304,184 290,186" \
  -fill '#C62828' -draw "roundrectangle 268,192 312,199 3,3 rectangle 298,196 306,214" \
  -fill none -stroke '#6D4C41' -strokewidth 2.5 -draw "line 258,222 236,204 line 322,222 344,206" \
  -stroke none -fill '#FFFFFFCC' -draw "$snow" \
  "${t1[@]}" "${t2[@]}" \
  "$TMP/fuyu.png"
save_bmp "$TMP/fuyu.png" "$DEMO/fuyu.bmp"

# hane.ico: the quill as a transparent icon of 48, 32 and 16 pixels, each drawn
# at four times its size and reduced (the smallest without a face).
for s in 48 32 16; do
  big=$((s * 4)); face=1; outline=2
  [ "$s" = 16 ] && { face=0; outline=7; }
  convert -size "${big}x${big}" xc:none \
    -draw "$(feather $((big / 2 + big / 40)) $((big / 2 - big / 40)) "$(awk "BEGIN{printf \"%.4f\", $big / 150}")" -45 $face $outline)" \
    -filter Lanczos -resize "${s}x${s}" "$TMP/hane$s.png"
done
convert "$TMP/hane48.png" "$TMP/hane32.png" "$TMP/hane16.png" ICO:"$DEMO/hane.ico"

# owari.jpg: the closing picture.
title_args 'おしまい' 76 0 300 '#5A4632' '#FFFFFF' north; t1=("${TA[@]}")
title_args 'ご覧いただきありがとうございました' 28 0 410 '#7A6248' '#FFFFFF' north; t2=("${TA[@]}")
convert -size 800x600 gradient:'#FFFBF3-#F6E3C6' \
  -fill none -stroke '#E3CBA4' -strokewidth 3 -draw "roundrectangle 20,20 779,579 30,30" \
  -stroke none -fill '#EFE0C8' -draw "ellipse 405,262 90,9 0,360" \
  -draw "$(feather 400 160 1.6 -30 1)" \
  "${t1[@]}" "${t2[@]}" \
  "$TMP/owari.png"
save_jpg "$TMP/owari.png" "$DEMO/owari.jpg"

# ---------------------------------------------------------------- demo.sld
# Records of four lines each (picture, caption, sound, interval), every line
# ending in CR LF, in Shift-JIS (CP932). Record 0 is the header: an unused
# first line, the endless-play flag "0" (play once), no main music, and 3
# seconds for newly registered pictures. Captions hold at most 48 bytes.
frames=(
  'hyoshi.jpg' 'Quillane デモ　スライドショー'
  'haru.jpg'   '春　桜の花がひらく季節です'
  'natsu.jpg'  '夏　青い空と海、まぶしい太陽'
  'aki.jpg'    '秋　紅葉の山に月がのぼります'
  'fuyu.bmp'   '冬　雪の夜は静かです（ビットマップ）'
  'hane.ico'   '羽ペンのアイコン（ICO 16/32/48）'
  'owari.jpg'  'おしまい　ご覧いただきありがとうございました'
)
{
  printf '%s\r\n' '' '0' '' '3'
  for ((i = 0; i < ${#frames[@]}; i += 2)); do
    printf '%s\r\n' "${frames[i]}" "${frames[i + 1]}" '' '3'
  done
} | iconv -f UTF-8 -t CP932 > "$TMP/demo.sld"
for ((i = 1; i < ${#frames[@]}; i += 2)); do
  bytes=$(printf '%s' "${frames[i]}" | iconv -f UTF-8 -t CP932 | wc -c)
  [ "$bytes" -le 48 ] || { echo "caption longer than 48 bytes: ${frames[i]}" >&2; exit 1; }
done
mv "$TMP/demo.sld" "$DEMO/demo.sld"

echo "made:"
ls -l "$SHARE"/*.bmp "$DEMO"

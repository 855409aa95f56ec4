#!/usr/bin/env bash
# Draws the program's icon, the quill mascot on a warm rounded tile:
#
#   packaging/icons/quillane.svg          scalable
#   packaging/icons/<N>/quillane.png      N = 16 24 32 48 64 128 256 (hicolor sizes)
#
# The shapes are written once below, as SVG for the scalable icon and as
# ImageMagick MVG for the PNGs (drawn at 1024 pixels and reduced; the two
# smallest without barbs and face, with a thicker outline, so they stay
# readable). The generated files are committed; run this again only to
# change them.
#
# Usage: bash scripts/make-icon.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert > /dev/null || { echo "missing tool convert (imagemagick)" >&2; exit 1; }
export MAGICK_THREAD_LIMIT=1 LC_ALL=C.UTF-8
out=packaging/icons
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Design space 256×256; the feather as in the share pictures, centred, turned -45°.
tile='M 24,8 H 232 Q 248,8 248,24 V 232 Q 248,248 232,248 H 24 Q 8,248 8,232 V 24 Q 8,8 24,8 Z'
vane='M -50,0 C -32,-31 40,-35 84,0 C 40,29 -26,31 -50,0 Z'
barbs='M -24,0 L -34,-15 M -4,0 L -12,-21 M 44,0 L 40,-18 M 62,0 L 60,-12 M -24,0 L -32,14 M -4,0 L -10,19 M 44,0 L 42,15 M 62,0 L 61,9'
shaft='M -50,0 L 70,0'
nib='M -50,-3 L -92,0 L -50,3 Z'
ink='M 40,214 C 60,196 80,196 92,210 C 104,224 124,224 140,208'

cat > "$out/quillane.svg" <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFF6E6"/>
      <stop offset="1" stop-color="#F6D9A8"/>
    </linearGradient>
  </defs>
  <path d="$tile" fill="url(#bg)" stroke="#C99A5B" stroke-width="6"/>
  <path d="$ink" fill="none" stroke="#5B7896" stroke-width="7" stroke-linecap="round"/>
  <g transform="translate(136,118) scale(1.55) rotate(-45)">
    <path d="$vane" fill="#A8CDEB" stroke="#4E7FA8" stroke-width="3"/>
    <path d="$barbs" stroke="#86B2D8" stroke-width="2"/>
    <path d="$shaft" stroke="#6F9CC4" stroke-width="2"/>
    <path d="$nib" fill="#3F5F7E"/>
    <g transform="rotate(45)">
      <ellipse cx="-9" cy="-4" rx="3.5" ry="5" fill="#2F3B48"/>
      <ellipse cx="12" cy="-12" rx="3.5" ry="5" fill="#2F3B48"/>
      <ellipse cx="-17" cy="7" rx="6" ry="3.5" fill="#F3A3A3"/>
      <ellipse cx="23" cy="-5" rx="6" ry="3.5" fill="#F3A3A3"/>
      <path d="M -3,5 Q 5,10 11,0" fill="none" stroke="#2F3B48" stroke-width="2"/>
    </g>
  </g>
</svg>
SVG

# mvg DETAIL: the same drawing in MVG at 1024 pixels; DETAIL=0 leaves out
# barbs and face and thickens the lines.
mvg() {
  local detail=$1 line=3 tileline=6 inkline=7
  [ "$detail" = 0 ] && { line=9; tileline=14; inkline=16; }
  printf '%s\n' "viewbox 0 0 1024 1024 scale 4,4
    fill '#F6E2BE' stroke '#C99A5B' stroke-width $tileline path '$tile'
    fill none stroke '#5B7896' stroke-width $inkline stroke-linecap round path '$ink'
    push graphic-context translate 136,118 scale 1.55,1.55 rotate -45
      fill '#A8CDEB' stroke '#4E7FA8' stroke-width $line path '$vane'"
  [ "$detail" = 1 ] && printf '%s\n' "
      fill none stroke '#86B2D8' stroke-width 2 path '$barbs'
      stroke '#6F9CC4' path '$shaft'"
  printf '%s\n' "      stroke none fill '#3F5F7E' path '$nib'"
  [ "$detail" = 1 ] && printf '%s\n' "
      rotate 45 fill '#2F3B48' ellipse -9,-4 3.5,5 0,360 ellipse 12,-12 3.5,5 0,360
      fill '#F3A3A3' ellipse -17,7 6,3.5 0,360 ellipse 23,-5 6,3.5 0,360
      fill none stroke '#2F3B48' stroke-width 2 path 'M -3,5 Q 5,10 11,0'"
  printf '%s\n' "    pop graphic-context"
}
for detail in 0 1; do
  mvg "$detail" > "$tmp/icon$detail.mvg"
  convert -size 1024x1024 xc:none -draw "$(cat "$tmp/icon$detail.mvg")" "$tmp/icon$detail.png"
done
for n in 16 24 32 48 64 128 256; do
  detail=1
  [ "$n" -le 24 ] && detail=0
  mkdir -p "$out/$n"
  convert "$tmp/icon$detail.png" -filter Lanczos -resize "${n}x${n}" -strip \
    -define png:exclude-chunks=date,time "$out/$n/quillane.png"
done
ls -l "$out"/*/quillane.png "$out/quillane.svg"

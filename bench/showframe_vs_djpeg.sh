#!/usr/bin/env bash
# Prepares a show frame from a 6000×4000 photo — fitted to 1920×1080 and
# 3840×2160, the same photo stored on its side with an EXIF turn fitted to
# 1920×1080, and the region a 1920×1080 screen shows with fitting off — and
# decodes the whole file with djpeg in the same run; the photo with an Adobe
# RGB profile fitted, and the conversion alone; decodes a 12-MP HEIC
# beside heif-convert; prints the ratios.
# Usage: bench/showframe_vs_djpeg.sh [build folder]
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/medians.sh"
runbench "$build/bench/showframe_bench" 'ShowFrame|Djpeg|FullDecode|EditorStep|Heic|HeifConvert|ConvertFittedFrame' 7
python3 - "$out" <<PY
$medians
djpeg, eighth = ms("Djpeg/1/"), ms("Djpeg/8/")
print(f"djpeg, whole file          {djpeg:8.1f} ms")
for label, name, target in [
        ("fitted to 1920x1080", "FittedShowFrame/1920/1080", 0.8),
        ("fitted to 3840x2160", "FittedShowFrame/3840/2160", 0.9),
        ("region 1920x1080 (off)", "PrepareShowFrame", 0.15),
        ("full decode", "FullDecode", 0.8)]:
    t = ms(name)
    print(f"{label:26} {t:8.1f} ms  {t / djpeg:5.2f}x djpeg  (target: at most {target})")
turned = ms("FittedTurnedShowFrame")
print(f"portrait (EXIF turn) fitted {turned:7.1f} ms  {turned / djpeg:5.2f}x djpeg")
step = ms("EditorStep")
print(f"editor step, 750x351 box   {step:8.1f} ms  {step / eighth:5.2f}x djpeg -scale 1/8 "
      f"({eighth:.1f} ms; target: at most 1.1)")
fitted, adobe, convert = ms("FittedShowFrame/1920/1080"), ms("FittedAdobeRgbShowFrame"), ms("ConvertFittedFrame")
print(f"Adobe RGB photo fitted      {adobe:7.1f} ms  {adobe / fitted:5.2f}x the same without a profile")
print(f"its colours converted       {convert:7.1f} ms  {convert / fitted:5.2f} of the fitted decode "
      f"(target: at most 0.1)")
heic, convert = ms("HeicDecode"), ms("HeifConvert")
print(f"12-MP HEIC decode          {heic:8.1f} ms  {heic / convert:5.2f}x heif-convert "
      f"({convert:.1f} ms, to y4m; target: at most 1.2)")
PY

#!/usr/bin/env bash
# Fills a slide list page of six 6000×4000 photos cold and warm, runs
# vipsthumbnail on the same six in the same run, and prints the ratio; the
# same for photos with a camera preview and for phones' HEICs; the page of
# six photos in Adobe RGB against the same without profiles.
# Usage: bench/listpage_vs_vips.sh [build folder]
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/medians.sh"
runbench "$build/bench/listpage_bench" 'ColdPage|WarmPage|Vipsthumbnail' 5
python3 - "$out" <<PY
$medians
cold, warm, vips = ms("ColdPage"), ms("WarmPage"), ms("Vipsthumbnail")
coldp, vipsp = ms("ColdPagePreviews"), ms("VipsthumbnailPreviews")
print(f"cold page      {cold:8.1f} ms")
print(f"warm page      {warm:8.2f} ms")
print(f"vipsthumbnail  {vips:8.1f} ms (six files, one run)")
print(f"cold / vips    {cold / vips:8.2f}   (target: at most 0.35)")
adobe = ms("ColdPageAdobeRgb")
print(f"six Adobe RGB photos {adobe:8.1f} ms  {adobe / cold:5.2f}x the page without profiles (target: at most 1.1)")
print(f"with a camera preview in each file:")
print(f"cold page      {coldp:8.1f} ms")
print(f"vipsthumbnail  {vipsp:8.1f} ms")
print(f"cold / vips    {coldp / vipsp:8.2f}   (target: at most 0.1)")
heic, vipsheic = ms("ColdPageHeic"), ms("VipsthumbnailHeic")
whole, vipswhole = ms("ColdPageHeicWithoutThumbnails"), ms("VipsthumbnailHeicWithoutThumbnails")
print(f"six 12-MP HEICs with the phone's 320x240 thumbnail:")
print(f"cold page      {heic:8.1f} ms")
print(f"vipsthumbnail  {vipsheic:8.1f} ms")
print(f"cold / vips    {heic / vipsheic:8.2f}")
print(f"the same without thumbnails:")
print(f"cold page      {whole:8.1f} ms")
print(f"vipsthumbnail  {vipswhole:8.1f} ms")
print(f"cold / vips    {whole / vipswhole:8.2f}")
PY

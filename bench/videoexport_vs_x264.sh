#!/usr/bin/env bash
# The video export against x264 alone, on two cores (taskset -c 0,1): the
# 60-s show of twelve photos (bench/videoexport_bench.cpp) as MP4 and WebM,
# and x264 encoding 60 s of one held 1080p frame (the frame the export
# paints for the first photo) at veryfast, with the export's former fixed
# bit rate and with its quality-based settings; medians of the runs. Then a
# 10-minute show's peak memory (MP4 and WebM), and the SSIM of held frames
# (ffmpeg's ssim filter, on the BT.709 YUV of the painted frame).
# Usage: bench/videoexport_vs_x264.sh [build folder] [runs=3]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLANE_MODULE_DIR=$build
bench() { taskset -c 0,1 "$build/bench/videoexport_bench" "$@" 2>/dev/null; }
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
field() { sed -E "s/.* in ([0-9.]+) s:.*/\1/; t; d"; }
memory() { sed -E "s/.*peak memory ([0-9]+) MB.*/\1/; t; d"; }

mkdir -p "$work/photos" "$work/keep"
bench 60 mp4 "$work/photos" "$work/keep" > "$work/first.txt"

x264alone() {
  /usr/bin/time -f %e taskset -c 0,1 gst-launch-1.0 -q filesrc location="$work/keep/held0.png" ! \
    pngdec ! videoconvert ! video/x-raw,format=I420,colorimetry=bt709 ! imagefreeze num-buffers=1800 ! \
    video/x-raw,framerate=30/1 ! x264enc speed-preset=veryfast $1 ! video/x-h264,profile=high ! \
    mp4mux ! filesink location="$work/alone.mp4" 2>&1 >/dev/null | tail -1
}
fixed=$(for i in $(seq "$runs"); do x264alone "key-int-max=300 bitrate=5184"; done | median)
quality=$(for i in $(seq "$runs"); do
  x264alone "tune=zerolatency pass=qual quantizer=20 bitrate=20736 key-int-max=60"; done | median)
for kind in mp4 webm; do
  for i in $(seq "$runs"); do bench 60 "$kind" "$work/photos"; done > "$work/$kind.txt"
done
python3 - "$work" "$fixed" "$quality" <<'PY'
import re, statistics, sys
work, fixed, quality = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
print(f"x264 alone, 60 s of a held 1080p frame: {fixed:.1f} s at the former fixed bit rate, "
      f"{quality:.1f} s with the export's quality-based settings")
for kind in ("mp4", "webm"):
    lines = open(f"{work}/{kind}.txt").read().splitlines()
    took = statistics.median(float(re.search(r" in ([0-9.]+) s:", l).group(1)) for l in lines)
    mem = max(int(re.search(r"peak memory ([0-9]+) MB", l).group(1)) for l in lines)
    size = re.search(r"file ([0-9.]+) MB", lines[0]).group(1)
    print(f"{kind}: 60 s in {took:.2f} s (median of {len(lines)}): {60 / took:.1f}x real time, "
          f"{took / fixed:.2f}x x264 alone at the fixed bit rate; peak memory {mem} MB; file {size} MB")
PY
for kind in mp4 webm; do echo "10-minute show: $(bench 600 "$kind" "$work/photos")"; done
ssim() {
  ffmpeg -v info -i "$1" -i "$2" -lavfi "[0:v]scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[a];\
[1:v]fps=30,select=eq(n\,$3),format=yuv420p[b];[a][b]ssim" -f null - 2>&1 | grep -o "All:[0-9.]*"
}
for kind in mp4 webm; do
  [ "$kind" = webm ] && bench 60 webm "$work/photos" "$work/keep" > /dev/null
  # Each photo's first long frame (after its reveal) and a key frame cut into it.
  echo "$kind held frames' SSIM: 24 MP $(ssim "$work/keep/held0.png" "$work/keep/show.$kind" 30)," \
    "$(ssim "$work/keep/held0.png" "$work/keep/show.$kind" 120)," \
    "50 MP $(ssim "$work/keep/held1.png" "$work/keep/show.$kind" 165)," \
    "$(ssim "$work/keep/held1.png" "$work/keep/show.$kind" 270)"
done

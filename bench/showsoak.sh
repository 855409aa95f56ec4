#!/usr/bin/env bash
# Leaves the endless automatic show running on a 1280×1024 Xvfb screen.
# Usage: bench/showsoak.sh [build folder] [seconds] [frames]
# The movie frames play a two-second Motion-JPEG AVI made here with
# gst-launch. Sounds go to a PulseAudio server of the run's own with a null
# output, as on a desktop with a sound card, so the audio stack does not
# warn about a missing one.
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=soak" --load=module-native-protocol-unix 2> /dev/null &
pids+=($!)
gst-launch-1.0 -q videotestsrc num-buffers=50 pattern=ball \
  ! video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! avimux \
  ! filesink location="$work/movie.avi"
for _ in $(seq 50); do
  [ -s "$work/display" ] && [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break
  sleep 0.1
done
DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb \
  QUILLANE_MODULE_DIR=$(realpath "$build") "$build/bench/showsoak" "${2:-180}" "${3:-300}" "$work/movie.avi"

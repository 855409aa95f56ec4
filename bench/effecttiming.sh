#!/usr/bin/env bash
# Runs the effect timing benchmark on a 1920×1080 Xvfb screen.
# Usage: bench/effecttiming.sh [build folder] crossfade|kenburns [frames]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb QUILLANE_MODULE_DIR=$(realpath "$build") "$build/bench/effecttiming" "${2:-crossfade}" "${3:-60}"

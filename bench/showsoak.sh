#!/usr/bin/env bash
# Leaves the endless automatic show running on a 1280×1024 Xvfb screen.
# Usage: bench/showsoak.sh [build folder] [seconds] [frames]
# No AVI is generated: Debian's packages in our install list hold no encoder.
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb "$build/bench/showsoak" "${2:-180}" "${3:-300}"

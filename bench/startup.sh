#!/usr/bin/env bash
# Start-up: the time from starting the program until the editor's window is
# mapped (the first window it maps), against a bare Qt Widgets window with
# forty buttons built by the benchmark, in alternating runs under one Xvfb;
# prints the medians and the ratio. Usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-7}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb
cp "$(dirname "$0")"/../share/*.bmp "$work"/

# Milliseconds from start until the command's window is mapped. xev reports
# the map from the screen's root as it happens, so nothing polls (a new
# xdotool every few milliseconds took CPU from the very start it measured).
mapped() { # command…
  local start pid spy line mapped=""
  rm -f "$work/events"
  mkfifo "$work/events"
  stdbuf -oL xev -root -event substructure > "$work/events" &
  spy=$!
  exec 5< "$work/events"
  sleep 0.2 # xev listening before the start
  start=$(date +%s%N)
  (cd "$work" && exec "$@" > /dev/null 2>&1) &
  pid=$!
  while read -r -t 20 -u 5 line; do
    if [[ $line == MapNotify* ]]; then
      mapped=$(date +%s%N)
      break
    fi
  done
  kill "$spy" "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  wait "$spy" 2> /dev/null || true
  exec 5<&-
  if [ -z "$mapped" ]; then
    echo "$* mapped no window within 20 s" >&2
    exit 1
  fi
  echo $(((mapped - start) / 1000000))
}

ours=() bare=()
for _ in $(seq "$runs"); do
  ours+=("$(mapped "$build/quillane")")
  bare+=("$(mapped "$build/bench/barewindow")")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
o=$(median "${ours[@]}") b=$(median "${bare[@]}")
echo "editor window mapped   $o ms (median of $runs: ${ours[*]})"
echo "bare Qt window mapped  $b ms (median of $runs: ${bare[*]})"
awk -v o="$o" -v b="$b" 'BEGIN { printf "ratio                  %.2f   (target: at most 1.3)\n", o / b }'

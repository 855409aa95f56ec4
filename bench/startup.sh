#!/usr/bin/env bash
# Start-up: the time from starting the program until the editor's window is
# mapped, against a bare Qt Widgets window with forty buttons built by the
# benchmark, in alternating runs under one Xvfb; prints the medians and the
# ratio. Usage: bench/startup.sh [build folder] [runs]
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

# Milliseconds from start until a visible window with the title is mapped.
mapped() { # title command…
  local title=$1 start pid
  shift
  start=$(date +%s%N)
  (cd "$work" && exec "$@" > /dev/null 2>&1) &
  pid=$!
  until xdotool search --onlyvisible --name "$title" > /dev/null 2>&1; do sleep 0.005; done
  echo $((($(date +%s%N) - start) / 1000000))
  kill "$pid"
  wait "$pid" 2> /dev/null || true
}

ours=() bare=()
for _ in $(seq "$runs"); do
  ours+=("$(mapped 'スライドショーファイル作成' "$build/quillane")")
  bare+=("$(mapped '^barewindow$' "$build/bench/barewindow")")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
o=$(median "${ours[@]}") b=$(median "${bare[@]}")
echo "editor window mapped   $o ms (median of $runs: ${ours[*]})"
echo "bare Qt window mapped  $b ms (median of $runs: ${bare[*]})"
awk -v o="$o" -v b="$b" 'BEGIN { printf "ratio                  %.2f   (target: at most 1.3)\n", o / b }'

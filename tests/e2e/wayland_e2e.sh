#!/usr/bin/env bash
# The program's windows on a Wayland compositor: weston with its headless
# backend (no screen, no GPU) on a socket of its own, and the window test run
# against it as a native Wayland client.
# Usage: wayland_e2e.sh <wayland_tests binary>
set -euo pipefail
tests=$(realpath "$1")

# A private runtime folder: Wayland clients refuse one others can read.
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston=""
cleanup() {
  [ -n "$weston" ] && kill "$weston" 2> /dev/null && wait "$weston" 2> /dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
socket=quillane-e2e
# The output is 1280×800, as the X runs' screen; --idle-time=0 keeps it awake.
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=800 \
  --idle-time=0 > "$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
if [ ! -S "$runtime/$socket" ]; then
  echo "FAIL: weston did not start"
  cat "$runtime/weston.log"
  exit 1
fi

unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
"$tests"

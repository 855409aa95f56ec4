#!/usr/bin/env bash
# Builds Quillane and starts it. Its working folder (settings file karvent.ini,
# its own pictures, the demo show) is build/work.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/work
exec ../quillane

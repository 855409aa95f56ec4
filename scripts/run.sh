#!/usr/bin/env bash
# Builds Quillane and starts it. Its working folder (settings file karvent.ini,
# its own pictures) is build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
exec ./quillane

#!/usr/bin/env bash
# Builds Quillane and runs every test. Windows run on Qt's offscreen platform,
# so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
bash scripts/check-format.sh
bash scripts/check-layers.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

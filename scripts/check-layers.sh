#!/usr/bin/env bash
# Fails when an include line points up the layers: the core sees neither the
# platform nor the windows, the platform does not see the windows.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
  local folder=$1 forbidden=$2
  if grep -rnE "#include \"($forbidden)/" "src/$folder"; then
    echo "src/$folder must not include $forbidden/" >&2
    status=1
  fi
}
check core 'platform|forms'
check platform 'forms'
# Core headers and sources include their own layer by its path too.
if grep -rnE '#include "[^/"]+\.h"' src; then
  echo "include project headers with their layer in the path (core/, platform/, forms/)" >&2
  status=1
fi
exit $status

#!/usr/bin/env bash
# Fails when an include line points up the layers. Arrows point one way:
# app -> forms -> platform -> core. Inside the platform, the show's painter
# and the video export draw and encode pictures without any window, so both
# run on a worker thread and in the command-line export.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
# check FOLDER PATTERN WHY: no file below src/FOLDER has an include line
# matching the extended regular expression PATTERN.
check() {
  local folder=$1 pattern=$2 why=$3
  if grep -rnE "^#include [\"<]($pattern)" "src/$folder"; then
    echo "src/$folder: $why" >&2
    status=1
  fi
}
check core 'platform/|forms/|app/|Q' 'the core is standard C++: no Qt, nothing above it'
check platform 'forms/|app/' 'the platform does not see the windows or the program entry'
check forms 'app/' 'the windows do not see the program entry'
for folder in platform/show platform/export; do
  check "$folder" 'platform/widgets/|platform/dialogs/|QtWidgets|QWidget|QDialog|QMessageBox' \
    'draws or encodes without a window: no widgets, no dialogs'
done
# A format's decoder is handed its file; it does not call back up into the
# loading by kind.
for folder in jpeg heif qtreaders metafile; do
  check "platform/picture/$folder" 'platform/picture/pictureload\.h' \
    'a format folder does not call back up into the loading by kind'
done
# Project headers are included with their layer in the path.
if grep -rnE '#include "[^/"]+\.h"' src; then
  echo "include project headers with their layer in the path (core/, platform/, forms/, app/)" >&2
  status=1
fi
# Folders stay small enough to read: the platform's own root keeps at most
# ten source files, no folder more than forty.
while read -r folder; do
  count=$(find "$folder" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | wc -l)
  limit=40
  [ "$folder" = src/platform ] && limit=10
  if [ "$count" -gt "$limit" ]; then
    echo "$folder holds $count source files (at most $limit): give its parts folders of their own" >&2
    status=1
  fi
done < <(find src -type d)
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz unless --build names
# another folder) and runs each for a while on the committed corpus,
# printing executions and findings per target. Exits non-zero on a finding.
#   bash scripts/fuzz.sh                     every target, 60 s each
#   bash scripts/fuzz.sh --time 3600 jpeg    one target for an hour
#   bash scripts/fuzz.sh --seeds ../shared/metafiles/emf metafile
#                                            more seeds, read but never written
# Targets: sldfile settings cp932 bmp ico jpeg jpegdc metafile png gif webp
# tiff heic (heic covers heif and avif; jpegdc holds the 1/8 DC pass to
# libjpeg's own pixels). New inputs go to a folder of the run's
# own, so the committed corpus stays as it is; it is kept (and printed) when
# something was found or --keep is given, with each finding saved as crash-*,
# leak-*, oom-* or timeout-*.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
seconds=60
keep=false
extra=()
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --time) seconds=$2; shift 2 ;;
    --keep) keep=true; shift ;;
    --seeds) extra+=("$(realpath "$2")"); shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(sldfile settings cp932 bmp ico jpeg jpegdc metafile png gif webp tiff heic iccprofile)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_FUZZ=ON -DQUILLANE_TESTS=OFF \
    -DQUILLANE_BENCH=OFF -DQUILLANE_WERROR=ON >/dev/null
fi
cmake --build "$build" --target fuzzers >/dev/null

work=$(mktemp -d /tmp/quillane-fuzz.XXXXXX)
# Fontconfig's cache lives until exit; it is not ours to free. libheif
# leaks a few bytes in dav1d for an AV1 image whose coded data is empty
# (heif-convert does too).
printf 'leak:libfontconfig\nleak:libdav1d.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS=suppressions=$work/lsan.supp
export QT_QPA_PLATFORM=offscreen
status=0
printf '%-9s %14s %9s\n' target executions findings
for t in "${targets[@]}"; do
  seeds=$root/tests/fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "no such target: $t" >&2; exit 2; }
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  dict=()
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  # A text reader gets inputs of up to 1 MB so long lines are tried.
  case $t in sldfile | settings | cp932) maxlen=1048576 ;; *) maxlen=65536 ;; esac
  # A few bytes may rightly make a picture at the size limit (a GIF's screen
  # is cleared whatever its frames hold, a HEIF grid of one tile is composed):
  # a load of it takes 10-20 s under the sanitizers. A hang still shows as a timeout past 40 s; libFuzzer
  # would otherwise save any unit over 10 s as a "slow-unit" finding.
  set +e
  "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=40 -report_slow_units=40 \
    -rss_limit_mb=2560 \
    -max_len=$maxlen -len_control=1000 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$work/$t/findings/" "$work/$t/corpus" "$seeds" "${extra[@]}" >"$work/$t/log" 2>&1
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -n 1)
  found=$(find "$work/$t/findings" -type f | wc -l)
  printf '%-9s %14s %9s\n' "$t" "${runs:-?}" "$found"
  if [ "$found" -ne 0 ] || [ -z "$runs" ]; then
    status=1
    tail -n 40 "$work/$t/log" >&2
  fi
done
if [ $status -ne 0 ] || $keep; then
  echo "logs, new inputs and findings: $work"
else
  rm -rf "$work"
fi
exit $status

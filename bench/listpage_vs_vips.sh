#!/usr/bin/env bash
# Fills a slide list page of six 6000×4000 photos cold and warm, runs
# vipsthumbnail on the same six in the same run, and prints the ratio.
# Usage: bench/listpage_vs_vips.sh [build folder]
set -euo pipefail
build=${1:-build}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/listpage_bench" --benchmark_filter='ColdPage|WarmPage|Vipsthumbnail' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json > "$out"
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    for key, b in runs.items():
        if key.startswith(name) and key.endswith("_median"):
            return b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6
    raise SystemExit(f"no result for {name}")
cold, warm, vips = ms("ColdPage"), ms("WarmPage"), ms("Vipsthumbnail")
print(f"cold page      {cold:8.1f} ms")
print(f"warm page      {warm:8.2f} ms")
print(f"vipsthumbnail  {vips:8.1f} ms (six files, one run)")
print(f"cold / vips    {cold / vips:8.2f}   (target: at most 0.5)")
PY

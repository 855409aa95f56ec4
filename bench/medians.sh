# Shared by the *_vs_*.sh benchmarks: runs a Google Benchmark binary with
# repetitions and leaves the report in $out; `ms NAME` in the Python that
# follows (`medians` is its preamble) gives a benchmark's median in ms.
# Usage: source bench/medians.sh; runbench BINARY FILTER [REPETITIONS]
out=$(mktemp)
trap 'rm -f "$out"' EXIT
runbench() {
  "$1" --benchmark_filter="$2" --benchmark_repetitions="${3:-5}" \
    --benchmark_report_aggregates_only=true --benchmark_format=json > "$out"
}
medians='
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    exact = runs.get(name + "_median")
    if exact:
        return exact["real_time"] if exact["time_unit"] == "ms" else exact["real_time"] / 1e6
    for key, b in runs.items():
        if key.startswith(name) and key.endswith("_median"):
            return b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6
    raise SystemExit(f"no result for {name}")
'

#!/bin/sh
# Prints how long opening the 1M-transaction demo database takes against reading its files into
# memory, measured in the same run: as the demo generator wrote it (the open sorts it) and after an
# Optimize (stored in order, nothing to sort).
#   bench/open-ratio.sh [path/to/bench_open] [extra Google Benchmark options...]
# The databases are built on first use (KESTRAVA_BENCH_DIR or the build folder's bench-cache).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build-bench/bench/bench_open}
[ $# -gt 0 ] && shift
if [ ! -x "$bench" ]; then
    echo "usage: $0 [path/to/bench_open] [benchmark options...] (build the bench_open target first)" >&2
    exit 2
fi
json=$(mktemp)
trap 'rm -f "$json"' EXIT
[ -n "${KEEP_JSON:-}" ] && trap - EXIT && echo "$json" >&2
"$bench" --benchmark_filter='^BM_(Open|ReadFiles|ReadFilesWarmBuffer|OpenOptimized|ReadOptimizedFiles)/1000000$' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json "$@" >"$json"
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median")
   | {key: (.run_name | sub("/1000000$"; "")), value: {real: .real_time, cpu: .cpu_time,
      heap: (.heap_per_file // null), rss: (.rss_per_file // null)}}] | from_entries as $b
  | def ratio(a; b; f): (($b[a][f] / $b[b][f]) * 100 | round / 100);
    def line(name; o; r):
      "\(name): open \($b[o].real | round) ms, read \($b[r].real | round) ms, ratio \(ratio(o; r; "real")) (cpu \(ratio(o; r; "cpu"))), heap/file \(($b[o].heap * 100 | round) / 100)";
  line("1M as generated"; "BM_Open"; "BM_ReadFiles"),
  line("1M optimized   "; "BM_OpenOptimized"; "BM_ReadOptimizedFiles"),
  "warm-buffer read (page cache copy only): \($b["BM_ReadFilesWarmBuffer"].real | round) ms; open/warm ratio \(ratio("BM_OpenOptimized"; "BM_ReadFilesWarmBuffer"; "real")) (optimized)"
' "$json"

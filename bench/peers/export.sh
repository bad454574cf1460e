#!/bin/bash
# Export to HTML: our exporter (XML highlighter) beside highlight on the same XML file, both
# pinned to one CPU, with the peak memory of each. The input is the benchmarks' XML catalogue.
# Usage: export.sh [entries]   (default 100000: about 6 MB)
set -eu
. "$(dirname "$0")/common.sh"
entries=${1:-100000}
ours=$BUILD/bench-bin/ExportRun
[ -x "$ours" ] || { echo "skipped: build the ExportRun target first"; exit 0; }
need highlight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/catalog.xml
"$ours" --sample "$entries" "$input"
echo "input: $(stat -c %s "$input") bytes"
ours_ms=() peer_ms=()
for _ in $(seq "$ROUNDS"); do
  line=$(taskset -c "$CPU" "$ours" ${WHOLE:+--whole} "$input" "$work/ours.html")
  ours_ms+=("$(wall_ms "$ours" ${WHOLE:+--whole} "$input" "$work/ours.html")")
  peer_ms+=("$(wall_ms highlight --syntax=xml -O html -i "$input" -o "$work/peer.html")")
done
echo "ours:  $line"
echo "highlight: $(stat -c %s "$work/peer.html") bytes"
o=$(median "${ours_ms[@]}")
p=$(median "${peer_ms[@]}")
echo "median ms (whole process): ours $o, highlight $p; ratio ours/highlight $(ratio "$o" "$p")"
om=$(peak_kb "$ours" ${WHOLE:+--whole} "$input" "$work/ours.html")
pm=$(peak_kb highlight --syntax=xml -O html -i "$input" -o "$work/peer.html")
echo "peak kB: ours $om, highlight $pm; ours per input byte $(awk -v k="$om" -v b="$(stat -c %s "$input")" 'BEGIN { printf "%.2f", k * 1024 / b }')"

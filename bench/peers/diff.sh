#!/bin/bash
# File comparison: the comparison window's frame (load both files, compare, show) beside GNU diff
# on the same pair of files, whole processes pinned to one CPU.
# Usage: diff.sh [lines]   (default 200000)
set -eu
. "$(dirname "$0")/common.sh"
lines=${1:-200000}
ours=$BUILD/bench-bin/DiffRun
[ -x "$ours" ] || { echo "skipped: build the DiffRun target first"; exit 0; }
need diff
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" --sample "$lines" "$work/a.html" "$work/b.html"
ours_ms=() peer_ms=()
for _ in $(seq "$ROUNDS"); do
  line=$(taskset -c "$CPU" "$ours" "$work/a.html" "$work/b.html" 2>/dev/null)
  ours_ms+=("$(wall_ms "$ours" "$work/a.html" "$work/b.html")")
  peer_ms+=("$(wall_ms diff "$work/a.html" "$work/b.html")")
done
echo "ours:  $line"
echo "diff:  $(diff "$work/a.html" "$work/b.html" | grep -c '^[0-9]') hunks"
o=$(median "${ours_ms[@]}")
p=$(median "${peer_ms[@]}")
echo "median ms (whole process): ours $o, diff $p; ratio ours/diff $(ratio "$o" "$p")"
echo "peak kB: ours $(peak_kb "$ours" "$work/a.html" "$work/b.html"), diff $(peak_kb diff "$work/a.html" "$work/b.html")"

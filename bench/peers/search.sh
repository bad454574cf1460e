#!/bin/bash
# Search in folders: our find command over a copy of /usr/include (links resolved, so every side
# reads the same files) beside grep -rn and ripgrep on one thread, all pinned to one CPU.
# Usage: search.sh [pattern] [-i]   (default pattern: mutex, match case)
set -eu
. "$(dirname "$0")/common.sh"
pattern=${1:-mutex}
fold=${2:-}
ours=$BUILD/bench-bin/FolderSearchRun
[ -x "$ours" ] || { echo "skipped: build the FolderSearchRun target first"; exit 0; }
need grep
tree=${TREE:-/tmp/hv-bench-include}
if [ ! -d "$tree" ]; then
  [ -d /usr/include ] || { echo "skipped: no /usr/include"; exit 0; }
  cp -rL /usr/include "$tree" 2>/dev/null || true
fi
echo "tree: $tree ($(find "$tree" -type f | wc -l) files), pattern: $pattern ${fold:+(any case)}"

grep_args=(-rn)
[ -n "$fold" ] && grep_args+=(-i)
ours_search=() ours_wall=() grep_ms=() rg_ms=()
for _ in $(seq "$ROUNDS"); do
  line=$(taskset -c "$CPU" "$ours" "$tree" "$pattern" $fold 2>/dev/null)
  ours_search+=("${line%% ms*}")
  ours_wall+=("$(wall_ms "$ours" "$tree" "$pattern" $fold)")
  grep_ms+=("$(wall_ms grep "${grep_args[@]}" -- "$pattern" "$tree")")
  if command -v rg >/dev/null; then
    rg_ms+=("$(wall_ms rg -j1 -n -uu ${fold:+-i} -- "$pattern" "$tree")")
  fi
done
echo "ours:  $line"
echo "grep:  $(grep "${grep_args[@]}" -- "$pattern" "$tree" | wc -l) lines"
o=$(median "${ours_search[@]}")
w=$(median "${ours_wall[@]}")
g=$(median "${grep_ms[@]}")
echo "median ms: ours search $o (whole process $w), grep $g; ratio ours/grep $(ratio "$o" "$g") (whole process $(ratio "$w" "$g"))"
if [ ${#rg_ms[@]} -gt 0 ]; then
  r=$(median "${rg_ms[@]}")
  echo "ripgrep: $(rg -j1 -n -uu ${fold:+-i} -- "$pattern" "$tree" | wc -l) lines, median ms $r; ratio ours/rg $(ratio "$o" "$r") (whole process $(ratio "$w" "$r"))"
else
  echo "ripgrep: skipped (not installed)"
fi
echo "peak kB: ours $(peak_kb "$ours" "$tree" "$pattern" $fold), grep $(peak_kb grep "${grep_args[@]}" -- "$pattern" "$tree")"

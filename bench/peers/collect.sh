#!/bin/bash
# Project browser file collection: our walk over a folder (default /usr/share) beside find, both
# pinned to one CPU. Our runner prints the walk's time and the files kept (images and dot entries
# left out, linked folders not entered); find prints every entry.
# Usage: collect.sh [folder]
set -eu
. "$(dirname "$0")/common.sh"
folder=${1:-/usr/share}
ours=$BUILD/bench-bin/ProjectFilesRun
[ -x "$ours" ] || { echo "skipped: build the ProjectFilesRun target first"; exit 0; }
need find
ours_walk=() ours_wall=() find_ms=()
for _ in $(seq "$ROUNDS"); do
  line=$(taskset -c "$CPU" "$ours" "$folder" 2>/dev/null)
  ours_walk+=("${line%% ms*}")
  ours_wall+=("$(wall_ms "$ours" "$folder")")
  find_ms+=("$(wall_ms find "$folder")")
done
echo "ours:  $line"
echo "find:  $(find "$folder" | wc -l) entries"
o=$(median "${ours_walk[@]}")
w=$(median "${ours_wall[@]}")
f=$(median "${find_ms[@]}")
echo "median ms: ours walk $o (whole process $w), find $f; ratio ours/find $(ratio "$o" "$f") (whole process $(ratio "$w" "$f"))"
echo "peak kB: ours $(peak_kb "$ours" "$folder"), find $(peak_kb find "$folder")"

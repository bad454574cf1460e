#!/usr/bin/env bash
# 1 GB of UTF-8 text (HTML/PHP lines of ASCII, every 16th with umlauts) opened through the
# program's document load path (build/bench-bin/LoadFileTool) and by vim, both pinned to one
# CPU with the page cache warm. Prints the median wall time and peak resident memory of each,
# the time ratio and our resident bytes per file byte.
# Usage: bench/peers/load1g.sh [build dir] ; ROUNDS (default 5), CPU (default 3), SIZE_MB (default 1024).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
tool=$build/bench-bin/LoadFileTool
rounds=${ROUNDS:-5}
cpu=${CPU:-3}
size_mb=${SIZE_MB:-1024}

if [[ ! -x $tool ]]; then
  echo "skip: $tool is not built (cmake --build build --target LoadFileTool)"
  exit 0
fi
for need in vim taskset /usr/bin/time python3; do
  if ! command -v "$need" >/dev/null 2>&1; then
    echo "skip: $need is not installed"
    exit 0
  fi
done

# A temp dir beside the build, on the same disk.
dir=$(mktemp -d "$build/load1g.XXXXXX")
trap 'rm -rf "$dir"' EXIT
file=$dir/page.html
python3 - "$file" "$size_mb" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2]) << 20
lines = []
for i in range(4096):
    if i % 16 == 0:
        lines.append('  <p class="note">Gr\u00fc\u00dfe aus M\u00fcnchen und K\u00f6ln: %d Stra\u00dfe</p>' % i)
    elif i % 4 == 0:
        lines.append('<?php echo htmlspecialchars($row[%d][\'title\'], ENT_QUOTES); ?>' % i)
    elif i % 4 == 1:
        lines.append('<div class="row" id="r%d">' % i)
    elif i % 4 == 2:
        lines.append('    <td><a href="/items/%d.html">Item number %d of the list</a></td>' % (i, i))
    else:
        lines.append('</div>')
chunk = ('\r\n'.join(lines) + '\r\n').encode('utf-8')
with open(path, 'wb') as f:
    written = 0
    while written + len(chunk) <= size:
        f.write(chunk)
        written += len(chunk)
    rest = size - written
    f.write(chunk[:rest])
PY
bytes=$(stat -c %s "$file")
cat "$file" >/dev/null # warm the page cache

# Runs "$@" pinned to the CPU; prints "<seconds> <peak KB>".
measure() {
  /usr/bin/time -o "$dir/time" -f '%e %M' taskset -c "$cpu" "$@" >/dev/null 2>&1 </dev/null
  tail -1 "$dir/time"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

ours_t=() ours_m=() vim_t=() vim_m=()
for ((r = 1; r <= rounds; ++r)); do
  read -r t m < <(measure "$tool" "$file")
  ours_t+=("$t") ours_m+=("$m")
  read -r t m < <(measure vim -u NONE -i NONE -n -es -c q "$file")
  vim_t+=("$t") vim_m+=("$m")
  echo "round $r: ours ${ours_t[-1]} s ${ours_m[-1]} KB, vim ${vim_t[-1]} s ${vim_m[-1]} KB"
done
ot=$(printf '%s\n' "${ours_t[@]}" | median)
om=$(printf '%s\n' "${ours_m[@]}" | median)
vt=$(printf '%s\n' "${vim_t[@]}" | median)
vm=$(printf '%s\n' "${vim_m[@]}" | median)
echo "file: $bytes bytes, CPU $cpu, $rounds rounds, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ours: $ot s, peak $om KB"
echo "vim:  $vt s, peak $vm KB"
awk -v o="$ot" -v v="$vt" -v m="$om" -v b="$bytes" \
  'BEGIN { printf "time ratio ours/vim: %.3f\nours resident bytes per file byte: %.3f\n", (v > 0 ? o / v : 0), m * 1024 / b }'

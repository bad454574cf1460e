# Shared by the peer scripts: where our runners are, timing on one CPU, medians, peak memory.
# BUILD (default: build/ of this checkout) and CPU (default 3) may be set from outside.
peers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=${BUILD:-$peers_dir/../../build}
CPU=${CPU:-3}
ROUNDS=${ROUNDS:-5}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Skips the script (exit 0) when a program is missing.
need() {
  command -v "$1" >/dev/null 2>&1 || { echo "skipped: $1 is not installed"; exit 0; }
}

# Milliseconds of wall time of one run of the command, pinned to $CPU, output dropped.
wall_ms() {
  local start end
  start=$(date +%s%N)
  taskset -c "$CPU" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

# Peak resident memory in kB of one run.
peak_kb() {
  /usr/bin/time -f %M taskset -c "$CPU" "$@" 2>&1 >/dev/null | tail -1
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'
}

#!/usr/bin/env bash
# Empty start to the first main window, and resident memory after it: this program
# against Geany. The window is seen by bench/peers/showwatch.c (built here with cc and
# Xlib), which looks for it every millisecond from the watcher's CPU. Each round starts with an empty settings folder (its own HOME and
# XDG folders in a temporary directory) on a private Xvfb display, the program pinned
# to one CPU. Prints the median of the rounds for both, and the ratio.
#
#   bench/peers/startup.sh [program] [rounds]
# program: the built executable (default build/bin/halvetra_morvanti); rounds: 5.
# HV_BENCH_CPU picks the CPU the programs run on (default 2); the watcher runs on another.
# HV_BENCH_BUS=1 gives each round a private session bus, its daemon on the watcher's CPU, as a
# desktop session has one (default: none, so a Qt program starts its own with dbus-launch on
# the programs' CPU for its accessibility bridge).
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$here/build/bin/halvetra_morvanti}
rounds=${2:-5}
cpu=${HV_BENCH_CPU:-2}
watch_cpu=$(((cpu + 1) % $(nproc)))
settle=${HV_BENCH_SETTLE:-1}
with_bus=${HV_BENCH_BUS:-0}
unset DBUS_SESSION_BUS_ADDRESS

. "$(dirname "$0")/display.sh"
need_tools Xvfb xprop taskset cc
if [[ ! -x $program ]]; then
  echo "skipped: $program is not built"
  exit 0
fi

start_display
if ! cc -O2 -o "$work/showwatch" "$here/bench/peers/showwatch.c" -lX11 2>"$work/cc.log"; then
  echo "skipped: the watcher does not build (Xlib headers missing?)"
  cat "$work/cc.log" >&2
  exit 0
fi
wait_for_display 100

now_ms() { echo $(($(date +%s%N) / 1000000)); }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One round: prints "<milliseconds> <VmRSS kB>" or "failed".
# $1 window name pattern, the rest the command line; the settings folder is $home.
round() {
  local pattern=$1
  shift
  local start pid elapsed rss=0
  start_round_bus "$watch_cpu" "$with_bus"
  start=$(now_ms)
  env "${round_bus[@]}" HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
    taskset -c "$cpu" "$@" >/dev/null 2>&1 &
  pid=$!
  elapsed=
  if seen=$(taskset -c "$watch_cpu" "$work/showwatch" --map "$pattern" 60000 "$pid"); then
    elapsed=$((seen - start))
  fi
  if [[ -n $elapsed ]]; then
    sleep "$settle"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_round_bus
  if [[ -z $elapsed ]]; then
    echo failed
  else
    echo "$elapsed $rss"
  fi
}

# $1 label, $2 window name pattern, the rest the command line (where "@HOME@" stands for the settings folder).
measure() {
  local label=$1 pattern=$2
  shift 2
  local times=() rsss=() i result args
  for ((i = 1; i <= rounds; i++)); do
    home=$work/$label-$i
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    args=("${@//@HOME@/$home}")
    result=$(round "$pattern" "${args[@]}")
    if [[ $result == failed ]]; then
      echo "$label: round $i showed no window" >&2
      return 1
    fi
    times+=("${result% *}")
    rsss+=("${result#* }")
  done
  local t r
  t=$(printf '%s\n' "${times[@]}" | median)
  r=$(printf '%s\n' "${rsss[@]}" | median)
  printf '%-20s first window %5d ms (rounds: %s)  VmRSS %6.1f MB\n' "$label" "$t" "${times[*]}" "$(echo "$r / 1024" | bc -l)" >&2
  echo "$t $r"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); CPU $cpu; $rounds rounds, median" >&2
ours=$(measure halvetra_morvanti '^Halvetra - Morvanti' "$program")
if ! command -v geany >/dev/null; then
  echo "geany: skipped, not installed"
  exit 0
fi
theirs=$(measure geany ' - Geany' geany -i -c @HOME@/geany)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
read -r ot orss <<<"$ours"
read -r tt trss <<<"$theirs"
printf 'ratio (ours / geany): time %.2f, memory %.2f\n' "$(echo "$ot / $tt" | bc -l)" "$(echo "$orss / $trss" | bc -l)"

#!/usr/bin/env bash
# Where an empty start spends its time: milliseconds from the launch to each stage, read from
# perf probes on the program's own functions (they add a few ms in all). Same rounds as
# startup.sh (empty settings, private Xvfb, program pinned to one CPU), no peer.
#
#   bench/peers/startphases.sh [build dir] [rounds]
# build dir: default build; rounds: 7. HV_BENCH_CPU / HV_BENCH_BUS as in startup.sh.
# Prints each round's timeline (exec, main, app = application object made, inst = single-instance
# check done, copy/copyend = first-run copy, load/loadend = loading window made, map = a window
# mapped, fmain/fmainend = main window's constructor, step = a loading step, SEEN = main window
# seen by the watcher) and the median of each stage.
# SAMPLE=1 also samples the CPU with call graphs (inflates the times) and keeps the last round's
# perf data as startphases.data in the current folder, for `perf report --time t0,t1`.
# Needs perf and root (probes); skips otherwise.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
bdir=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-7}
cpu=${HV_BENCH_CPU:-2}
watch_cpu=$(((cpu + 1) % $(nproc)))
with_bus=${HV_BENCH_BUS:-0}
unset DBUS_SESSION_BUS_ADDRESS
bin=$bdir/bin
group=hv_phases_$$

. "$(dirname "$0")/display.sh"
need_tools Xvfb xprop taskset cc perf nm readelf python3
if [[ $(id -u) != 0 ]]; then
  echo "skipped: perf probes need root"
  exit 0
fi
if [[ ! -x $bin/halvetra_morvanti ]]; then
  echo "skipped: $bin/halvetra_morvanti is not built"
  exit 0
fi

# The file offset of the first dynamic symbol of $1 matching the pattern $2.
offset() {
  local address text
  address=$(nm -D "$1" | awk -v p="$2" '$3 ~ p && !found { print $1; found = 1 }')
  text=$(readelf -lW "$1" | awk '/LOAD.*R E/ && !found { print $2, $3; found = 1 }')
  set -- $text
  printf '0x%x' $((0x$address - ($2 - $1)))
}

qt_widgets=$(ldd "$bin/halvetra_morvanti" | awk '/libQt6Widgets/ { print $3 }')
xcb=$(ldd "$bin/halvetra_morvanti" | awk '/libxcb\.so\.1 / { print $3 }')
core=$bin/libhalvetra_core.so services=$bin/libhalvetra_services.so
probe() { perf probe -q -x "$1" -a "$group:$2" >/dev/null 2>&1 || echo "no probe $2" >&2; }
trap_probes() { perf probe -q -d "$group:*" >/dev/null 2>&1 || true; }

start_display
trap 'trap_probes; kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
probe "$bin/halvetra_morvanti" main=main
probe "$(readlink -f "$qt_widgets")" "app=$(offset "$(readlink -f "$qt_widgets")" '^_ZN12QApplicationC1ERiPPci')%return"
probe "$(readlink -f "$xcb")" map=xcb_map_window
probe "$core" "inst=$(offset "$core" '^_ZN12TOneInstance15IsFirstInstance')%return"
probe "$services" "copy=$(offset "$services" '^_Z25CopyOriginalsToDataFolder')"
probe "$services" "copyend=$(offset "$services" '^_Z25CopyOriginalsToDataFolder')%return"
probe "$core" "load=$(offset "$core" '^_ZN12TformLoadingC1')"
probe "$core" "loadend=$(offset "$core" '^_ZN12TformLoadingC1')%return"
probe "$core" "fmain=$(offset "$core" '^_ZN9TformMainC1')"
probe "$core" "fmainend=$(offset "$core" '^_ZN9TformMainC1')%return"
probe "$core" "step=$(offset "$core" '^_Z11LoadingStepRK7QStringi')"

if ! cc -O2 -o "$work/showwatch" "$here/bench/peers/showwatch.c" -lX11 2>"$work/cc.log"; then
  echo "skipped: the watcher does not build (Xlib headers missing?)"
  exit 0
fi
# Both clocks at once: the watcher answers in wall-clock ms, perf in monotonic time.
cat >"$work/now.c" <<'C'
#include <stdio.h>
#include <time.h>
int main(void) {
  struct timespec r, m;
  clock_gettime(CLOCK_REALTIME, &r);
  clock_gettime(CLOCK_MONOTONIC, &m);
  printf("%lld %lld\n", r.tv_sec * 1000000000LL + r.tv_nsec, m.tv_sec * 1000000000LL + m.tv_nsec);
  return 0;
}
C
cc -O2 -o "$work/now" "$work/now.c"
wait_for_display 100

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); CPU $cpu; $rounds rounds" >&2
sample=()
[[ -n ${SAMPLE:-} ]] && sample=(-e cpu-clock -F 5000 --call-graph dwarf,32768)
for ((i = 1; i <= rounds; i++)); do
  home=$work/home-$i
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  start_round_bus "$watch_cpu" "$with_bus"
  perf record -q -k mono -a -e sched:sched_process_exec -e "$group:*" "${sample[@]}" -o "$work/p.data" -- sleep 2 \
    >/dev/null 2>&1 &
  recorder=$!
  sleep 0.4
  read -r wall mono < <("$work/now")
  env "${round_bus[@]}" HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
    taskset -c "$cpu" "$bin/halvetra_morvanti" >/dev/null 2>&1 &
  pid=$!
  seen=$(taskset -c "$watch_cpu" "$work/showwatch" --map '^Halvetra - Morvanti' 60000 "$pid" || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$recorder" || true
  stop_round_bus
  [[ -n ${SAMPLE:-} ]] && cp "$work/p.data" startphases.data
  perf script -i "$work/p.data" -F pid,time,event 2>/dev/null |
    awk -v pid="$pid" -v wall="$wall" -v mono="$mono" -v seen="$seen" '
      $1 == pid {
        t = $2; sub(":", "", t); ev = $3; sub(":$", "", ev); sub("^[^:]*:", "", ev); sub("__return", "", ev)
        if (ev == "sched_process_exec") { if (exec_seen++) next; ev = "exec" }
        printf "%s=%.1f ", ev, t * 1000 - mono / 1000000
      }
      END { printf "SEEN=%d\n", seen ? seen - wall / 1000000 : -1 }'
done | tee "$work/rounds.txt"
python3 - "$work/rounds.txt" <<'PY'
import statistics, sys
rows = [dict(x.split('=') for x in line.split()) for line in open(sys.argv[1]) if 'SEEN=' in line]
print('medians (ms):', '  '.join('%s %.1f' % (k, statistics.median(float(r[k]) for r in rows if k in r))
      for k in ('exec', 'main', 'app', 'inst', 'copy', 'copyend', 'load', 'loadend', 'fmain', 'fmainend', 'SEEN')
      if any(k in r for r in rows)))
PY

#!/usr/bin/env bash
# A 6 MB XML file given on the command line, from the start to the window that shows
# it with its text: this program against Kate. Each round starts with an empty
# settings folder (its own HOME and XDG folders in a temporary directory) on a private
# Xvfb display without a window manager, the program pinned to one CPU and the watcher
# (bench/peers/showwatch.c, built here with cc and Xlib) on another.
#
# The rule, the same for both: a mapped top-level window whose title names the file,
# then the first frame of that window in which the text is painted as it stays. Which
# pixels are "the text" comes from one round per program with an empty file of the
# same name: where the settled window with the 6 MB file differs from it (text, line
# numbers, scroll bars, Kate's minimap). The time is taken when the grab of the first
# frame in which at least 95 % of those pixels look as they do at the end returned.
# Peak memory is VmHWM once the window is quiet. SHOWWATCH_VERBOSE=1 lists the frames of each round.
#
# Kate runs as `kate -n file.xml`: -n starts its own instance rather than handing the
# file to a Kate already running on the session bus. Each round of both programs gets a
# private session bus (dbus-daemon) with its accessibility bus already running, as a
# desktop session has them. A fresh profile shows Kate no first-start dialog and no
# session prompt; it keeps its defaults (minimap on, no side panel open). Ours starts
# with its defaults too (no start assistant, since a file is given).
#
#   bench/peers/showxml.sh [program] [rounds]
# program: the built executable (default build/bin/halvetra_morvanti); rounds: 5.
# HV_BENCH_CPU picks the CPU the programs run on (default 1); the watcher runs on the next one
# or on HV_BENCH_WATCH_CPU. HV_BENCH_BUS=0 starts them without a session bus (default: a
# private dbus-daemon per round, as a desktop session has one). HV_BENCH_OURS_ONLY=1 leaves Kate out.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$here/build/bin/halvetra_morvanti}
rounds=${2:-5}
cpu=${HV_BENCH_CPU:-1}
watch_cpu=${HV_BENCH_WATCH_CPU:-$(((cpu + 1) % $(nproc)))}
quiet_ms=${HV_BENCH_QUIET_MS:-1500}
with_bus=${HV_BENCH_BUS:-1}

. "$(dirname "$0")/display.sh"
need_tools Xvfb xprop taskset cc awk bc
if [[ ! -x $program ]]; then
  echo "skipped: $program is not built"
  exit 0
fi

start_display
unset DBUS_SESSION_BUS_ADDRESS

if ! cc -O2 -o "$work/showwatch" "$here/bench/peers/showwatch.c" -lX11 2>"$work/cc.log"; then
  echo "skipped: the watcher does not build (Xlib headers missing?)"
  cat "$work/cc.log" >&2
  exit 0
fi
wait_for_display 200

# The same shape as bench/EditorModel_bench.cpp's XmlText(): items of six indented
# lines, a few non-ASCII letters, a tab-indented line, until 6 MB are reached.
mkdir -p "$work/full" "$work/empty"
file=$work/full/catalog.xml
LC_ALL=C awk 'BEGIN {
  bytes = 6 * 1024 * 1024
  s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n"; n = length(s); printf "%s", s
  for (i = 0; n < bytes; ++i) {
    s = "  <item id=\"" i "\" kind=\"book\">\n    <title>Title number " (i * 7) "</title>\n" \
        ((i % 16 == 0) ? "    <author>J\303\274rgen M\303\274ller</author>\n" : "    <author>Jane Doe</author>\n") \
        "    <price currency=\"EUR\">" (i % 100) ".95</price>\n\t\t<note>in stock</note>\n  </item>\n"
    printf "%s", s; n += length(s)
  }
  printf "</catalog>\n"
}' >"$file"
: >"$work/empty/catalog.xml"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One round: prints "<ms to window> <ms to text> <VmHWM kB>" or "failed".
# $1 label-round, $2 baseline frame or "", the rest the command line ("@HOME@" the settings folder).
round() {
  local name=$1 baseline=$2
  shift 2
  local home=$work/$name frames=$work/$name-frames start pid out hwm=0
  mkdir -p "$home/run" "$frames"
  chmod 700 "$home/run"
  local args=("${@//@HOME@/$home}")
  start_round_bus "$watch_cpu" "$with_bus"
  start=$(now_ms)
  env "${round_bus[@]}" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
    taskset -c "$cpu" "${args[@]}" >"$home.log" 2>&1 &
  pid=$!
  if out=$(taskset -c "$watch_cpu" "$work/showwatch" catalog.xml "$frames" 60000 "$quiet_ms" ${baseline:+"$baseline"}); then
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  else
    out=
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_round_bus
  if [[ -z $out ]]; then
    echo failed
    return
  fi
  local window_at text_at
  read -r window_at text_at <<<"$out"
  if [[ $text_at == - ]]; then
    text_at=$window_at
  fi
  [[ -n $baseline ]] || cp "$frames/final" "$work/$name.baseline"
  echo "$((window_at - start)) $((text_at - start)) ${hwm:-0}"
  rm -rf "$frames"
}

# $1 label, the rest the command line with @FILE@ for the file.
measure() {
  local label=$1
  shift
  local result windows=() texts=() hwms=() i
  result=$(round "$label-empty" "" "${@//@FILE@/$work/empty/catalog.xml}")
  if [[ $result == failed ]]; then
    echo "$label: the empty file showed no window" >&2
    return 1
  fi
  printf '%-18s window with the empty file %5d ms (one round)\n' "$label" "${result%% *}" >&2
  for ((i = 1; i <= rounds; i++)); do
    result=$(round "$label-$i" "$work/$label-empty.baseline" "${@//@FILE@/$file}")
    if [[ $result == failed ]]; then
      echo "$label: round $i did not show the file" >&2
      return 1
    fi
    read -r w t h <<<"$result"
    windows+=("$w")
    texts+=("$t")
    hwms+=("$h")
  done
  local w t h
  w=$(printf '%s\n' "${windows[@]}" | median)
  t=$(printf '%s\n' "${texts[@]}" | median)
  h=$(printf '%s\n' "${hwms[@]}" | median)
  printf '%-18s window %5d ms, text %5d ms (rounds: %s)  peak memory %6.1f MB\n' \
    "$label" "$w" "$t" "${texts[*]}" "$(echo "$h / 1024" | bc -l)" >&2
  echo "$t $h"
}

echo "6 MB XML ($(stat -c %s "$file") bytes); load before: $(cut -d' ' -f1-3 /proc/loadavg); CPU $cpu, watcher CPU $watch_cpu; $rounds rounds, median" >&2
ours=$(measure halvetra_morvanti "$program" @FILE@)
if [[ ${HV_BENCH_OURS_ONLY:-0} == 1 ]]; then
  exit 0
fi
if ! command -v kate >/dev/null; then
  echo "kate: skipped, not installed"
  exit 0
fi
theirs=$(measure kate kate -n @FILE@)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
read -r ot oh <<<"$ours"
read -r tt th <<<"$theirs"
printf 'ratio (ours / kate): text shown %.2f, peak memory %.2f\n' "$(echo "$ot / $tt" | bc -l)" "$(echo "$oh / $th" | bc -l)"

# Shared by the peer scripts that time windows: the tools they need, and a private
# Xvfb display with a temporary folder, both gone when the script ends.

# Skips the script (exit 0) when one of the named programs is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 0
    fi
  done
}

# Makes $work (a temporary folder) and starts Xvfb on a free-looking display number,
# exported as DISPLAY; both are removed on exit.
start_display() {
  work=$(mktemp -d)
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  export DISPLAY=$display
}

# Waits until the display answers, at most $1 steps of 50 ms.
wait_for_display() {
  local _
  for _ in $(seq "$1"); do
    xprop -root >/dev/null 2>&1 && return
    sleep 0.05
  done
}

# A private session bus for one round, as a desktop session has one, its daemon (and the
# accessibility bus it starts) on CPU $1:
# sets round_bus (an environment assignment for `env`, or nothing when $2 is not 1) and round_bus_pid.
start_round_bus() {
  round_bus=() round_bus_pid=
  [[ ${2:-1} == 1 ]] || return 0
  local out
  out=$(taskset -c "$1" dbus-daemon --session --fork --print-address=1 --print-pid=1)
  round_bus=("DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$out")")
  round_bus_pid=$(tail -1 <<<"$out")
  # A desktop's accessibility bus and registry run already: started here, before the clock.
  local a11y
  a11y=$(env "${round_bus[@]}" taskset -c "$1" dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
  if [[ -n $a11y ]]; then
    taskset -c "$1" dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
      org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 || true
  fi
}

stop_round_bus() {
  if [[ -n $round_bus_pid ]]; then
    kill "$round_bus_pid" 2>/dev/null || true
  fi
}

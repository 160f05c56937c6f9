#!/usr/bin/env bash
# The windowed game sitting on a screen for a while under a virtual X display (xvfb-run): the CPU time
# it used (utime + stime from /proc/<pid>/stat) and the frames it drew (its closing log line). A menu
# that spins a core shows as CPU near the wall time and frames far above 60 a second.
# Usage: bench/window_idle.sh [EXECUTABLE] [SECONDS] [-- game options]
set -euo pipefail
exe=${1:-build/release/src/app/tarnwhistle}
seconds=${2:-10}
shift $(( $# >= 2 ? 2 : $# ))
[[ ${1:-} == -- ]] && shift
command -v xvfb-run >/dev/null || { echo "window_idle: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Generated art goes to a cache of this run unless one is given, never the player's own.
export TARNWHISTLE_CACHE_DIR=${TARNWHISTLE_CACHE_DIR:-$dir/cache}

# The game runs inside xvfb-run's shell; its own pid is found as the child named tarnwhistle.
xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" --data-dir "$dir/data" "$@" 2>"$dir/log" &
runner=$!
pid=
for _ in $(seq 100); do
    pid=$(pgrep -n -f "^$exe( |$)" || true)
    [[ -n $pid ]] && break
    sleep 0.05
done
[[ -n $pid ]] || { echo "window_idle: the game did not start" >&2; cat "$dir/log" >&2; exit 1; }
sleep "$seconds"
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
peak=$(awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$runner" || true
hz=$(getconf CLK_TCK)
cpu=$(awk -v t="$ticks" -v hz="$hz" 'BEGIN{printf "%.2f", t / hz}')
share=$(awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN{printf "%.1f", 100 * t / hz / s}')
echo "window idle: ${seconds} s on screen, CPU ${cpu} s (${share}% of one core), peak memory ${peak} MB (VmHWM; budget 140 MB)"
grep -E "vsync|frames in" "$dir/log" | sed 's/^/  /'

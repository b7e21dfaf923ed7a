#!/usr/bin/env bash
# Start-up time, headless and with a window on SDL's offscreen video driver:
#  - run: process start to the end of a one-tick run (perf stat's mean over RUNS
#    runs: elapsed, and CPU as task-clock), exit included;
#  - first_frame: process start to the first frame shown (the median over RUNS
#    runs; SDL's offscreen driver writes each shown frame to a file, whose
#    time stamp is taken, so the figure includes writing that one file).
# Usage: bench/startup.sh HEARTBOX [RUNS]
set -u
BIN=$(realpath "${1:?usage: startup.sh HEARTBOX [RUNS]}")
RUNS=${2:-10}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
command -v perf >/dev/null || { echo "perf is not installed (apt-get install linux-perf)"; exit 1; }
run() {
  local what=$1; shift
  local out
  out=$(perf stat -r "$RUNS" "$@" --data-dir "$DATA" 2>&1 >/dev/null)
  echo "$what run_elapsed_ms=$(awk '/seconds time elapsed/ {print $1 * 1000}' <<<"$out")" \
       "cpu_ms=$(awk '/task-clock/ {print $1}' <<<"$out") runs=$RUNS"
}
run headless "$BIN" --headless --scene 0 --frames 1
SDL_VIDEODRIVER=offscreen run offscreen "$BIN" --scene 0 --frames 1
firsts=()
for _ in $(seq "$RUNS"); do
  dir=$(mktemp -d)
  start=$(date +%s%N)
  (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1 "$BIN" --scene 0 --frames 1 --data-dir "$DATA" >/dev/null 2>&1)
  shown=$(stat -c %.9Y "$dir"/SDL_window1-00000001.bmp 2>/dev/null | tr -d .)
  [ -n "$shown" ] && firsts+=($(( (shown - start) / 1000000 )))
  rm -rf "$dir"
done
if [ ${#firsts[@]} -eq 0 ]; then
  echo "offscreen first_frame_ms=n/a (no frame file: a renderer that does not show through the window surface)"
else
  sorted=($(printf '%s\n' "${firsts[@]}" | sort -n))
  echo "offscreen first_frame_ms=${sorted[$(( ${#sorted[@]} / 2 ))]} (median of ${#sorted[@]}: ${sorted[*]})"
fi

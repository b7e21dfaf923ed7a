#!/usr/bin/env bash
# Resident memory of a desktop run without a display (SDL's offscreen driver):
# the program at its menu for 300 ticks (peak resident set, from /usr/bin/time),
# and the desktop parts with 0 and 10,000 projectiles live (BM_DesktopRun, run
# alone so its figures are that process's own).
# Usage: bench/memory.sh HEARTBOX HEARTBOX_BENCH
set -u
BIN=${1:?usage: memory.sh HEARTBOX HEARTBOX_BENCH}
BENCH=${2:?usage: memory.sh HEARTBOX HEARTBOX_BENCH}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
SDL_VIDEODRIVER=offscreen /usr/bin/time -o "$DATA/time" -f '%M' "$BIN" --scene 0 --frames 300 --data-dir "$DATA" >/dev/null 2>&1
kb=$(tail -1 "$DATA/time")
echo "menu peak_rss_mb=$((kb / 1024))"
for n in 0 10000; do
  "$BENCH" --benchmark_filter="BM_DesktopRun/$n/" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print("projectiles=%s rss_mb=%.1f peak_mb=%.1f frame_ms=%.2f" % (sys.argv[1], b["rss_mb"], b["peak_mb"], b["frame_ms"]))' "$n"
done

#!/usr/bin/env bash
# What a player's machine pays with the game in a real X window: CPU seconds per
# second of play for each scene, on SDL's default renderer and on the software
# one, in an Xvfb screen of 1280x720 (no GPU). Every process of the run counts
# (a GL rasteriser's threads too): user + system time over elapsed time.
# Usage: bench/window_cpu.sh HEARTBOX [SECONDS] [DISPLAY_NUMBER] [PATHS] [SCENES]
#   PATHS: "default software" by default; SCENES: scene names or indexes.
# Extra game options can come through HB_ARGS (for example "--renderer gl").
set -u
BIN=$(realpath "${1:?usage: window_cpu.sh HEARTBOX [SECONDS] [DISPLAY_NUMBER] [PATHS] [SCENES]}")
SECS=${2:-20}
NUM=${3:-57}
PATHS=${4:-default software}
SCENES=${5:-SampleScene Vurdalak CapitanBattle TimedArena WaveArena Practice}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)"; exit 1; }
DATA=$(mktemp -d)
# A screen of the same number just closed may still hold its lock for a moment.
for _ in 1 2 3 4 5; do [ -e "/tmp/.X$NUM-lock" ] || break; sleep 1; done
[ -e "/tmp/.X$NUM-lock" ] && { echo "display :$NUM is in use; pass another number"; exit 1; }
Xvfb ":$NUM" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2>/dev/null; rm -rf "$DATA"' EXIT
sleep 1
for path in $PATHS; do
  for scene in $SCENES; do
    env=(DISPLAY=":$NUM")
    [ "$path" = software ] && env+=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    out=$(env "${env[@]}" /usr/bin/time -f '%e %U %S %M' "$BIN" --scene "$scene" --seconds "$SECS" \
          --data-dir "$DATA" ${HB_ARGS:-} 2>&1 >/dev/null | tail -1)
    read -r el us sy rss <<<"$out"
    awk -v p="$path" -v s="$scene" -v e="$el" -v u="$us" -v y="$sy" -v m="$rss" \
      'BEGIN { printf "%-9s %-14s cpu_per_s=%.3f elapsed=%.1f rss_mb=%.0f\n", p, s, (u + y) / e, e, m / 1024 }'
  done
done

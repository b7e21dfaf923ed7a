#!/usr/bin/env bash
# Audio levels: records what a player hears in each scene through SDL's disk
# audio driver (the mixer's own output, 44,100 Hz S16LE stereo) in a window under
# Xvfb, and prints per scene the RMS, the music level, the peak, the clipped
# samples, the DC offset and the largest jump into or out of silence (a pop).
#
#   scripts/audio_levels.sh [-b BINARY] [-d DISPLAY] [-s SECONDS] [-o DIR] [SCENE...]
#
# BINARY defaults to build-test/heartbox, DISPLAY to :58, SECONDS (per scene) to
# 24. SCENE is one of menu, menu-battle, boss1, boss2, timed, wave, practice
# (default: all). Recordings, scripts and data folders stay in DIR (default: a new
# folder under /tmp). "music" is the median RMS of the sounding seconds, which
# the sparse effects hardly move; with -m the effects are muted (effects volume
# 0) so the column is the music alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build-test/heartbox
display=:58
seconds=24
out=""
music_only=0
while getopts "b:d:s:o:mh" opt; do
  case $opt in
    b) bin=$OPTARG ;;
    d) display=$OPTARG ;;
    s) seconds=$OPTARG ;;
    o) out=$OPTARG ;;
    m) music_only=1 ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $seconds =~ ^[0-9]+$ && $seconds -ge 8 ]] || { echo "audio_levels: -s takes whole seconds, at least 8" >&2; exit 2; }
[ -x "$bin" ] || { echo "audio_levels: no game binary at $bin (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "audio_levels: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "audio_levels: python3 is missing" >&2; exit 1; }

all=(menu menu-battle boss1 boss2 timed wave practice)
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=("${all[@]}")
[ -n "$out" ] || out=$(mktemp -d /tmp/hb-audio.XXXXXX)
mkdir -p "$out"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# The script of a scene: sound on, the language chosen, then input that moves
# the game on (taps through dialogue, keys and the stick to dodge).
script_for() {
  local scene=$1 f=$2
  {
    echo "pref int Was 1"
    echo "pref int Rus 0"
    echo "pref int Snd 1"
    [ "$music_only" = 1 ] && echo "pref int SfxVol 0"
    case $scene in
      menu)
        echo "wait 4"
        for _ in 1 2 3; do echo "key down"; echo "wait 0.6"; echo "key up"; echo "wait 0.6"; done
        echo "wait $((seconds - 8))"
        ;;
      menu-battle)
        echo "wait $((seconds / 2))"
        echo "click Play"
        echo "wait $((seconds / 2))"
        ;;
      *)
        local t=0
        while [ $t -lt $((seconds * 2)) ]; do
          case $((t % 4)) in
            0) echo "stick 1 0" ;;
            1) echo "key z" ;;
            2) echo "stick -1 0.5" ;;
            3) echo "tap" ;;
          esac
          echo "wait 0.5"
          t=$((t + 1))
        done
        ;;
    esac
  } >"$f"
}

scene_name() {
  case $1 in
    menu|menu-battle) echo SampleScene ;;
    boss1) echo Vurdalak ;;
    boss2) echo CapitanBattle ;;
    timed) echo TimedArena ;;
    wave) echo WaveArena ;;
    practice) echo Practice ;;
    *) echo "audio_levels: unknown scene '$1' (known: ${all[*]})" >&2; return 1 ;;
  esac
}

pids=()
for s in "${scenes[@]}"; do
  name=$(scene_name "$s")
  mkdir -p "$out/$s/data"
  script_for "$s" "$out/$s/script.txt"
  rm -f "$out/$s/audio.raw"
  DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$s/audio.raw" \
    "$bin" --scene "$name" --seed 1 --script "$out/$s/script.txt" --seconds "$seconds" \
    --data-dir "$out/$s/data" >"$out/$s/log.txt" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "audio_levels: ${scenes[$i]} run failed (see $out/${scenes[$i]}/log.txt)" >&2
    failed=1
  fi
done

python3 - "$out" "${scenes[@]}" <<'EOF'
import math, os, struct, sys
out, scenes = sys.argv[1], sys.argv[2:]
RATE, FS = 44100, 32768.0
def db(x):
    return -math.inf if x <= 0 else 20 * math.log10(x)
print(f"{'scene':<12} {'RMS dBFS':>9} {'music dBFS':>10} {'peak dBFS':>9} {'clipped':>8} {'DC FS':>8} {'pop FS':>7}")
for s in scenes:
    path = os.path.join(out, s, "audio.raw")
    if not os.path.exists(path) or os.path.getsize(path) < 4:
        print(f"{s:<12} no recording"); continue
    data = open(path, "rb").read()
    n = len(data) // 2
    x = struct.unpack(f"<{n}h", data[:n * 2])
    sq = sum(v * v for v in x)
    rms = math.sqrt(sq / n) / FS
    peak = max(abs(v) for v in x) / FS
    clipped = sum(1 for v in x if v >= 32767 or v <= -32767)
    dc = sum(x) / n / FS
    # Median RMS over the seconds that sound at all: the steady music bed.
    frame = RATE * 2
    secs = []
    for i in range(0, n - frame + 1, frame):
        w = x[i:i + frame]
        r = math.sqrt(sum(v * v for v in w) / frame) / FS
        if r > 1e-4: secs.append(r)
    secs.sort()
    music = secs[len(secs) // 2] if secs else 0
    # A pop: a jump between sound and at least 10 ms of true silence, per channel.
    quiet = RATE // 100
    pop = 0
    for ch in (0, 1):
        y = x[ch::2]
        run = 0
        for i, v in enumerate(y):
            if v == 0:
                run += 1
                if run == quiet and i - quiet >= 0:
                    pop = max(pop, abs(y[i - quiet]))
            else:
                if run >= quiet: pop = max(pop, abs(v))
                run = 0
    print(f"{s:<12} {db(rms):9.1f} {db(music):10.1f} {db(peak):9.1f} {clipped:8d} {dc:8.4f} {pop / FS:7.3f}")
EOF
echo "recordings in $out"
exit $failed

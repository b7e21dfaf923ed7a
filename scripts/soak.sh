#!/usr/bin/env bash
# Soak: runs every scene headless under the sanitizer build for a number of game
# minutes with random input, and reports per scene the sanitizer output, the
# minutes spent in that scene, the objects and the resident memory at each game
# minute. The run stays in the scene it names: input that leaves it (a menu
# button, a back key) finds it loaded afresh before the next tick, and the table
# says how often that happened.
#
#   scripts/soak.sh [-m MINUTES] [-s SEED] [-o DIR] [SCENE...]
#
# MINUTES defaults to 20, SEED to 1 (same seed, same input); without SCENE
# every registered scene runs. Logs, scripts and dumps stay in DIR (default: a
# new folder under /tmp). Exits 1 when any run failed or a sanitizer spoke.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=20
seed=1
out=""
while getopts "m:s:o:h" opt; do
  case $opt in
    m) minutes=$OPTARG ;;
    s) seed=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "soak: -m takes a whole number of minutes" >&2; exit 2; }
[[ $seed =~ ^[0-9]+$ ]] || { echo "soak: -s takes a whole number" >&2; exit 2; }

jobs=${HB_JOBS:-4}
echo "== build (sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHB_SANITIZE=ON >/dev/null
ninja -C build-asan -j"$jobs" heartbox >/dev/null
bin=build-asan/heartbox

if [ $# -gt 0 ]; then
  scenes=("$@")
else
  # The registry names every scene when asked for one that is not there.
  known=$("$bin" --headless --scene '?' 2>&1 | sed -n 's/.*(known: \(.*\))$/\1/p' || true)
  scenes=()
  IFS=',' read -ra entries <<<"$known"
  for e in "${entries[@]}"; do scenes+=("$(echo "$e" | awk '{print $NF}')"); done
fi
[ ${#scenes[@]} -gt 0 ] || { echo "soak: no scenes found" >&2; exit 1; }

out=${out:-$(mktemp -d /tmp/heartbox-soak-XXXXXX)}
mkdir -p "$out"
echo "== soak: ${#scenes[@]} scenes, $minutes game minutes each, seed $seed, logs in $out"

# A stick axis from -1 to 1 in hundredths, into $val (no subshell: it would reseed RANDOM).
axis() {
  local v=$((RANDOM % 201 - 100)) sign=""
  if [ $v -lt 0 ]; then sign="-"; v=$((-v)); fi
  printf -v val '%s%d.%02d' "$sign" $((v / 100)) $((v % 100))
}

# One random input command every 0.1 to 0.5 s of game time, a dump every game minute.
make_script() {
  local file=$1 total=$((minutes * 60 * 60)) ticks=0 next_dump=3600
  local keys=(z x enter escape space left right up down)
  RANDOM=$2
  {
    echo "stay"
    while [ $ticks -lt $total ]; do
      case $((RANDOM % 6)) in
        0) echo "tap" ;;
        1 | 2) echo "tap $((RANDOM % 640)) $((RANDOM % 360))" ;;
        3) echo "key ${keys[$((RANDOM % ${#keys[@]}))]}" ;;
        4) axis; local sx=$val; axis; echo "stick $sx $val" ;;
        5) echo "stick 0 0" ;;
      esac
      local step=$((6 + RANDOM % 25))
      if [ $((ticks + step)) -ge $next_dump ]; then
        step=$((next_dump - ticks))
        echo "frames $step"
        echo "dump"
        next_dump=$((next_dump + 3600))
      else
        echo "frames $step"
      fi
      ticks=$((ticks + step))
    done
  } >"$file"
}

failed=0
n=0
table=()
for scene in "${scenes[@]}"; do
  n=$((n + 1))
  dir="$out/$scene"
  rm -rf "$dir"
  mkdir -p "$dir/data"
  make_script "$dir/input.txt" $((seed * 100 + n))
  start=$(date +%s)
  set +e
  # A small quarantine, so resident memory shows what the game holds, not what ASan keeps.
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    /usr/bin/time -f "%M" -o "$dir/peak_kb" \
    "$bin" --headless --scene "$scene" --seed "$seed" --data-dir "$dir/data" --script "$dir/input.txt" \
    >"$dir/dumps.jsonl" 2>"$dir/stderr.txt" &
  pid=$!
  # Resident memory at each game minute: sampled as each minute's dump appears.
  : >"$dir/rss_kb"
  seen=0
  while kill -0 $pid 2>/dev/null; do
    now=$(wc -l <"$dir/dumps.jsonl" 2>/dev/null || echo 0)
    if [ "$now" -gt "$seen" ]; then
      child=$(pgrep -P $pid | head -1 || true)
      [ -n "$child" ] && awk '/^VmRSS/{print $2}' "/proc/$child/status" >>"$dir/rss_kb" 2>/dev/null || true
      seen=$now
    fi
    sleep 0.05
  done
  wait $pid
  rc=$?
  set -e
  secs=$(($(date +%s) - start))
  sanitizer=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer' \
    "$dir/stderr.txt" || true)
  peak=$(tail -1 "$dir/peak_kb" 2>/dev/null || echo 0)
  counts=$(sed 's/.*"objects":\[//' "$dir/dumps.jsonl" | awk -F'\\{"name":' '{printf "%d ", NF - 1}')
  # A dump closes each game minute; it counts when the run was in the named scene then.
  spent=$(grep -c "\"scene\":\"$scene\"" "$dir/dumps.jsonl" || true)
  returns=$(grep -c '^stay: ' "$dir/stderr.txt" || true)
  peak_objects=$(echo "$counts" | tr ' ' '\n' | awk 'NF{if($1>m)m=$1} END{print m+0}')
  peak_rss=$(awk '{if($1>m)m=$1} END{printf "%d", m/1024}' "$dir/rss_kb")
  rss=$(awk '{printf "%d ", $1/1024}' "$dir/rss_kb")
  printf '%s: exit %d in %d s, sanitizer reports %s, peak RSS %d MB\n' "$scene" "$rc" "$secs" "$sanitizer" $((peak / 1024))
  printf '  objects at each game minute: %s\n' "$counts"
  printf '  resident MB at each game minute: %s\n' "$rss"
  table+=("$(printf '%-14s %4s of %-4s %8s %12s %14s %10s' "$scene" "$spent" "$minutes" "$returns" "$peak_objects" \
    "${peak_rss:-0}" "$sanitizer")")
  if [ "$sanitizer" != 0 ]; then
    grep -m5 -E 'ERROR: |runtime error:|SUMMARY:' "$dir/stderr.txt" | sed 's/^/  | /'
  fi
  if [ $rc -ne 0 ] || [ "$sanitizer" != 0 ] || [ "$spent" -ne "$minutes" ]; then failed=1; fi
done
echo
printf '%-14s %12s %8s %12s %14s %10s\n' scene minutes returns "peak objects" "peak RSS (MB)" sanitizer
for row in "${table[@]}"; do echo "$row"; done
[ $failed = 0 ] && echo "== soak passed" || echo "== soak found problems (logs in $out)"
exit $failed

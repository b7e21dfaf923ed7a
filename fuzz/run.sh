#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a number of seconds.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      targets: script replay store (default: all, 60 s each)
#
# Installs clang and its runtime (libFuzzer) from Debian when missing (as root;
# otherwise prints the command). Builds into build-fuzz/ with AddressSanitizer
# and UndefinedBehaviorSanitizer. Inputs found stay in build-fuzz/corpus/, crashes
# in build-fuzz/crashes/. Exits 1 when any target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

secs=${1:-60}
[[ $secs =~ ^[0-9]+$ && $secs -gt 0 ]] || { echo "fuzz: SECONDS must be a whole number above 0" >&2; exit 2; }
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script replay store)
for t in "${targets[@]}"; do
  [ -f "fuzz/fuzz_$t.cpp" ] || { echo "fuzz: no target '$t' (there are: script replay store)" >&2; exit 2; }
done

# One apt-get at a time on a shared machine.
apt() { if command -v flock >/dev/null; then flock /tmp/hb-apt.lock apt-get "$@"; else apt-get "$@"; fi; }
if command -v flock >/dev/null; then flock /tmp/hb-apt.lock ./scripts/deps.sh play; else ./scripts/deps.sh play; fi

# clang, and the runtime that holds libFuzzer: a program that links -fsanitize=fuzzer proves both.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
links() { command -v clang++ >/dev/null && clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; }
if ! links; then
  pkgs=(clang)
  if command -v clang++ >/dev/null; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    pkgs+=("libclang-rt-$major-dev")
  fi
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${pkgs[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt update -qq >/dev/null
    apt install -y -qq "${pkgs[@]}" >/dev/null
    # The runtime's name follows the compiler's version, known only now.
    if ! links; then
      major=$(clang++ -dumpversion | cut -d. -f1)
      apt install -y -qq "libclang-rt-$major-dev" >/dev/null
    fi
  else
    echo "fuzz: needs clang with libFuzzer: sudo apt-get install -y ${pkgs[*]}" >&2
    exit 1
  fi
  links || { echo "fuzz: clang cannot link a libFuzzer program" >&2; exit 1; }
fi

echo "== build (clang, libFuzzer, sanitizers)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHB_FUZZ=ON \
  -DHB_SANITIZE=ON -DHB_TESTS=OFF -DHB_BENCH=OFF >/dev/null
ninja -C build-fuzz -j"${HB_JOBS:-4}" --quiet $(printf 'fuzz_%s ' "${targets[@]}")

# Inputs up to just past each target's cap, so the refusals are reached too:
# a script 1 MB, a replay 8 MB, a settings file 4 MB.
declare -A max_len=([script]=$(((1 << 20) + 64)) [replay]=$(((8 << 20) + 64)) [store]=$(((4 << 20) + 64)))

found=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  crashes=build-fuzz/crashes/$t
  mkdir -p "$corpus" "$crashes"
  log=build-fuzz/fuzz_$t.log
  echo "== fuzz_$t for $secs s"
  set +e
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz_$t" -max_total_time="$secs" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "fuzz/seeds/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cover=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 || true)
  units=$(find "$corpus" -type f | wc -l)
  if [ $rc -eq 0 ]; then
    echo "   no crash: ${runs:-?} runs, ${cover:-cov: ?}, corpus $units inputs"
  else
    found=1
    echo "   FOUND A PROBLEM (exit $rc), inputs in $crashes/, log $log:"
    grep -m5 -E 'ERROR:|runtime error:|SUMMARY:|deadly signal|No such file' "$log" | sed 's/^/   | /' || true
  fi
done
exit $found

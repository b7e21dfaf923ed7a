#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go
# to the game (for example: ./run.sh --scene TimedArena).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh play
jobs=${HB_JOBS:-$(nproc 2>/dev/null || echo 2)}
# As in ./test.sh: the build shows only errors.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHB_BENCH=OFF -DHB_TESTS=OFF >/dev/null
ninja -C build-release -j"$jobs" --quiet heartbox
exec ./build-release/heartbox "$@"

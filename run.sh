#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go
# to the game (for example: ./run.sh --scene TimedArena).
set -euo pipefail
cd "$(dirname "$0")"
# ./run.sh --web [PORT]: the browser version, served on 127.0.0.1.
if [ "${1:-}" = --web ]; then
  ./scripts/web_build.sh build
  exec python3 scripts/web_serve.py build-web/site "${2:-8000}"
fi
./scripts/deps.sh play
jobs=${HB_JOBS:-$(nproc 2>/dev/null || echo 2)}
# As in ./test.sh: the build shows only errors.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHB_BENCH=OFF -DHB_TESTS=OFF >/dev/null
ninja -C build-release -j"$jobs" --quiet heartbox
exec ./build-release/heartbox "$@"

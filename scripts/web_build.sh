#!/usr/bin/env bash
# Builds the browser version into build-web/site (installing what is missing).
#   scripts/web_build.sh [build|test]
# Prints nothing but errors unless HB_VERBOSE is set.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(./scripts/web_deps.sh "${1:-build}" | tail -n 1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${HB_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake \
  -DHB_WEB_PREFIX="$prefix" >/dev/null
ninja -C build-web -j"$jobs" --quiet

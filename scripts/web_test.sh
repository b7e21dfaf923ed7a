#!/usr/bin/env bash
# The browser build's tests, run by ./test.sh after the native suites:
#  - the wasm build under node gives the same dumps as the native binary;
#  - headless Chromium plays the served page.
# Usage: scripts/web_test.sh [NATIVE_BINARY]   (default build-test/heartbox)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-test/heartbox}
./scripts/web_build.sh test
# The browser driver from npm, installed into the tree when its lock file changed.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.hb-installed-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-fund --no-audit --loglevel=error >/dev/null)
  cp tests/web/package-lock.json tests/web/node_modules/.hb-installed-lock
fi
echo "-- same dumps as the native build"
node tests/web/dump_equal.mjs "$native" build-web/site/heartbox.js 300
echo "-- in headless Chromium"
node tests/web/browser.mjs build-web/site

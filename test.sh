#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The benchmarks are built (not run: ./build-test/heartbox_bench runs them).
# A green run prints only the steps and the results; the build shows only errors.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh test
jobs=${HB_JOBS:-$(nproc 2>/dev/null || echo 2)}

echo "== build"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build-test -j"$jobs" --quiet
echo "== tests"
./build-test/heartbox_tests --gtest_brief=1

echo "== build (sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHB_SANITIZE=ON >/dev/null
ninja -C build-asan -j"$jobs" --quiet heartbox heartbox_tests
echo "== tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./build-asan/heartbox_tests --gtest_brief=1
echo "== web build and tests"
./scripts/web_test.sh build-test/heartbox
echo "== all tests passed"

#!/usr/bin/env bash
# Builds the program twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for cfg in plain asan; do
  dir=build-test-$cfg
  extra=()
  [ "$cfg" = asan ] && extra=(-DVORNIX_SANITIZE=ON -DVORNIX_BENCHMARKS=OFF)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
  cmake --build "$dir" -j "$jobs"
  echo "== tests: $cfg build =="
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

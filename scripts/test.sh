#!/usr/bin/env bash
# Checks that every source file's includes keep to the layering, builds the
# program twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, then runs
# the plain build's test binaries again under valgrind memcheck. The test
# tools come from `scripts/deps.sh --test`.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== layering: the sources' includes =="
python3 scripts/check_includes.py
jobs=${VORNIX_JOBS:-$(nproc)}
# Full stacks on allocation, so that a leak suppression can name its caller.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
for cfg in plain asan; do
  dir=build-test-$cfg
  extra=()
  [ "$cfg" = asan ] && extra=(-DVORNIX_SANITIZE=ON -DVORNIX_BENCHMARKS=OFF)
  # A warning fails CI: both builds treat warnings as errors.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_WERROR=ON "${extra[@]}"
  cmake --build "$dir" -j "$jobs"
  echo "== tests: $cfg build =="
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
done

# Memcheck: every test binary of the plain build, several at once. Left out:
# the end-to-end tests of the terminal (TerminalEndToEnd.*), whose subject
# runs in a pseudo-terminal or under tmux as a process of its own, which
# memcheck does not follow; the test process only reads a screen there.
echo "== tests: plain build under valgrind memcheck =="
dir=build-test-plain
mkdir -p "$dir/memcheck"
memcheck() {
  local bin=$1 name log
  name=$(basename "$bin")
  log=$(dirname "$bin")/memcheck/$name.log
  if (cd "$(dirname "$bin")" && valgrind -q --error-exitcode=1 --leak-check=full --num-callers=40 \
        --suppressions="$VORNIX_ROOT/scripts/valgrind.supp" "./$name" --gtest_brief=1 \
        --gtest_filter='-TerminalEndToEnd.*') >"$log" 2>&1; then
    echo "memcheck: $name clean"
  else
    echo "memcheck: $name FAILED"
    cat "$log"
    return 1
  fi
}
export -f memcheck
export VORNIX_ROOT=$PWD
start=$SECONDS
status=0
printf '%s\n' "$dir"/*_tests | xargs -P "$jobs" -I{} bash -c 'memcheck "$1"' _ {} || status=1
echo "memcheck: $((SECONDS - start)) s"
exit $status

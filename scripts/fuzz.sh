#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cc) with clang in build-fuzz/ and
# runs each for a bounded time, from its seed corpus in fuzz/corpus/<name>/.
# Any crash, leak, undefined behaviour, timeout or failed property fails the
# run; the input that caused it is left in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS]    seconds per target (default 10)
#   scripts/fuzz.sh --build-only
#
# What each run found stays in build-fuzz/corpus/<name>/, so that a later run
# starts from there.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *[!0-9]*) echo "usage: $0 [SECONDS | --build-only]" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi

dir=build-fuzz
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNIX_FUZZ=ON -DVORNIX_TESTS=OFF -DVORNIX_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_targets
[ "$build_only" = 1 ] && exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/artifacts"
failed=()
summary=()
for src in fuzz/*_fuzz.cc; do
  name=$(basename "$src" _fuzz.cc)
  work="$dir/corpus/$name"
  mkdir -p "$work"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  log="$dir/$name.log"
  echo "== fuzz: $name for ${seconds}s =="
  if "$dir/${name}_fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" \
      "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    summary+=("$name: $runs runs, $rate/s, $cov")
  else
    tail -60 "$log"
    failed+=("$name")
    summary+=("$name: FAILED (see $log and $dir/artifacts/)")
  fi
done
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs need;
# with --test, also the tools of the tests, the benchmarks and the fuzz
# targets (scripts/test.sh and CI ask for them).
#
#   scripts/deps.sh          build and run: compiler, CMake, ncurses, fmt
#   scripts/deps.sh --test   and GoogleTest, Google Benchmark, gputils,
#                            srecord, tmux, libvterm, dialog, groff, a JSON
#                            parser for the tests, clang with its runtime
#                            (libFuzzer), clang-format, valgrind and python3
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libncurses-dev libfmt-dev)
case "${1:-}" in
  --test)
    # clang and its compiler runtime (libFuzzer) build the fuzz targets;
    # valgrind runs the unit tests under memcheck; python3 runs the include
    # check and clang-format the format check; qemu, Debian's kernel and a
    # static busybox run tests/qemu.
    pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev gputils srecord tmux libvterm-dev dialog groff-base
           nlohmann-json3-dev clang libclang-rt-dev clang-format valgrind python3
           qemu-system-x86 linux-image-amd64 busybox-static cpio) ;;
  "") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

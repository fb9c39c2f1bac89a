#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
set -euo pipefail
# clang and its compiler runtime (libFuzzer) build the fuzz targets; valgrind
# runs the unit tests under memcheck; python3 runs the include check and
# clang-format the format check; qemu, Debian's kernel and a static busybox
# run tests/qemu.
pkgs=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev
      libbenchmark-dev libfmt-dev gputils srecord tmux libvterm-dev dialog
      clang libclang-rt-dev clang-format valgrind python3
      qemu-system-x86 linux-image-amd64 busybox-static cpio)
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

#!/usr/bin/env bash
# The ppdev backend against the real Linux parport drivers: boots Debian's
# kernel under qemu (software emulation, the default pc machine with its
# parallel port at 0x378, no network) with a small initramfs of busybox, the
# parport, parport_pc, ppdev and lp modules and a statically linked
# vornix-cli, and runs tests/qemu/guest_init.sh there. Skips, saying why,
# when qemu, the kernel image or a static busybox is missing.
#   bash tests/qemu/run.sh [BUILD-DIR]   (default build-qemu)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build-qemu}
skip() {
  echo "qemu test: SKIPPED: $*"
  exit 0
}

command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed (apt-get install qemu-system-x86)"
kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$kernel" ] || skip "no kernel image in /boot (apt-get install linux-image-amd64)"
kver=${kernel#/boot/vmlinuz-}
moddir=/lib/modules/$kver
[ -f "$moddir/modules.dep" ] || skip "no modules for $kver in $moddir"
busybox=$(command -v busybox || true)
[ -n "$busybox" ] || skip "busybox is not installed (apt-get install busybox-static)"
if ldd "$busybox" >/dev/null 2>&1; then skip "$busybox is not linked statically (apt-get install busybox-static)"; fi

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_STATIC_CLI=ON \
  -DVORNIX_TESTS=OFF -DVORNIX_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j8 --target vornix-cli vornix-ppdev-check >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root"/{bin,dev,proc,sys,tmp,etc,lib/modules}
cp "$busybox" "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
strip -o "$root/bin/vornix-cli" "$build/vornix-cli"
strip -o "$root/bin/vornix-ppdev-check" "$build/vornix-ppdev-check"
install -m 755 "$src/tests/qemu/guest_init.sh" "$root/init"

# A module and what modules.dep says it needs, uncompressed (busybox's
# insmod takes plain .ko files).
add_module() {
  local line path
  line=$(grep -E "(^|/)$1\.ko(\.(xz|zst|gz))?:" "$moddir/modules.dep" | head -n 1)
  [ -n "$line" ] || skip "the kernel has no $1 module"
  for path in ${line%%:*} ${line#*:}; do
    local name
    name=$(basename "$path")
    name=${name%%.ko*}
    [ -e "$root/lib/modules/$name.ko" ] && continue
    case "$path" in
      *.xz) xz -dc "$moddir/$path" >"$root/lib/modules/$name.ko" ;;
      *.zst) zstd -qdc "$moddir/$path" >"$root/lib/modules/$name.ko" ;;
      *.gz) gzip -dc "$moddir/$path" >"$root/lib/modules/$name.ko" ;;
      *) cp "$moddir/$path" "$root/lib/modules/$name.ko" ;;
    esac
  done
}
for m in parport parport_pc ppdev lp; do add_module "$m"; done
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initrd.gz"

# TCG always: KVM may hang where the host's own KVM is emulated. The bound is
# generous for a loaded machine; a normal run takes seconds.
log=$work/console.log
start=$(date +%s)
set +e
timeout 600 qemu-system-x86_64 -machine pc -accel tcg -m 256 -nographic -no-reboot -nic none \
  -kernel "$kernel" -initrd "$work/initrd.gz" \
  -append "console=ttyS0 quiet panic=-1" </dev/null >"$log" 2>&1
status=$?
set -e
elapsed=$(($(date +%s) - start))
tr -d '\r' <"$log" | sed -n '/GUEST-START/,/GUEST-DONE/p'

# qemu's own complaint (no accelerator, no memory, ...) before the guest ran.
if [ "$status" -ne 0 ] && ! grep -q "GUEST-START" "$log" && grep -q "^qemu-system-x86_64: " "$log"; then
  skip "qemu could not start: $(grep "^qemu-system-x86_64: " "$log" | head -n 1)"
fi
expected="no-parport insmod-parport insmod-parport_pc parport-pc-without-ppdev insmod-ppdev ports-lists-lpt1
  ports-no-programmer ports-json open-and-claim data-reads-back control-reads-back status-read tristate-mode
  release serial-no-programmer serial-exit-3 no-permission ports-no-permission lp-group-opens
  held-by-another-program ports-shows-holder insmod-lp ports-lists-lp claim-beside-lp"
failed=0
for name in $expected; do
  if ! tr -d '\r' <"$log" | grep -qE "^CHECK $name ok"; then
    echo "qemu test: check $name did not pass"
    failed=1
  fi
done
if ! grep -q "GUEST-DONE" "$log"; then
  echo "qemu test: the guest did not finish (qemu exit status $status); the console said:"
  tr -d '\r' <"$log" | tail -n 40
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "qemu test: FAILED after ${elapsed} s"
  exit 1
fi
echo "qemu test: $(echo $expected | wc -w) checks passed against Linux $kver in ${elapsed} s"

#!/usr/bin/env bash
# The HEX files in examples/ are what gpasm makes of the sources beside
# them, byte for byte, and vornix-cli reads each one for its device.
# Usage: examples.sh VORNIX-CLI SOURCE-DIR
set -euo pipefail
cli=$(realpath "$1")
src=$(realpath "$2")
command -v gpasm >/dev/null || { echo "gpasm not found: install gputils (scripts/deps.sh --test)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
for asm in "$src"/examples/*.asm; do
  name=$(basename "$asm" .asm)
  # The build line is the one the source's header gives.
  line=$(sed -n 's/^;   \(gpasm .*\)$/\1/p' "$asm")
  [ -n "$line" ] || { echo "$name.asm: no build line in its header"; exit 1; }
  (cd "$work" && cp "$asm" . && eval "$line" >/dev/null)
  cmp "$work/$name.hex" "$src/examples/$name.hex" || { echo "$name.hex is not what gpasm makes of $name.asm"; exit 1; }
  device=$(sed -n 's/^ *processor *16c\([0-9]*\).*/16C\1/p' "$asm")
  "$cli" -q --device="$device" info "$src/examples/$name.hex" >/dev/null
  echo "$name.hex: as gpasm makes it, for the $device"
  count=$((count + 1))
done
[ "$count" -ge 2 ] || { echo "examples/ holds $count sources"; exit 1; }

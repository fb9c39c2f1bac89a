#!/usr/bin/env bash
# vornix-cli program followed by vornix-cli read gives back what gpasm
# assembled, on the simulated programmer, for each of the four devices the
# device list offers; srecord compares the files. The part lives in a state
# file between the two runs.
#
# Usage: roundtrip.sh VORNIX-CLI SOURCE-DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_tools.sh"

# check DEVICE SOURCE WORDS: program memory ends at byte address 2 * WORDS.
check() {
  local device=$1 source=$2 words=$3
  local end=$((2 * words)) extra=()
  rm -f prog.hex back.hex expected.hex part.state
  gpasm -o prog.hex "$source" >/dev/null
  [ "$device" = 16C84 ] && extra=(--eeprom)
  "$cli" -q --simulate="part=$device,state=part.state,erased" --device="$device" program prog.hex "${extra[@]}"
  "$cli" -q --simulate="part=$device,state=part.state" --device="$device" read back.hex
  "$cli" -q --simulate="part=$device,state=part.state" --device="$device" verify prog.hex

  # Program memory: the words gpasm assembled, erased words everywhere else.
  srec_cat prog.hex -Intel -crop 0 $end \
    -generate 0 $end -repeat-data 0xFF 0x3F -exclude -within prog.hex -Intel \
    -o expected.hex -Intel
  srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0 $end expected.hex -Intel
  # The configuration word as assembled.
  srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0x400E 0x4010 prog.hex -Intel -crop 0x400E 0x4010
  # The ID: gpasm writes one digit per location, the part gives it back with
  # the bits above the seventh set; the low seven bits of each are the ID.
  local id=(0x4000 0x4001 0x4002 0x4003 0x4004 0x4005 0x4006 0x4007)
  srec_cmp -disable-sequence-warnings back.hex -Intel -crop "${id[0]}" "${id[1]}" "${id[2]}" "${id[3]}" "${id[4]}" "${id[5]}" "${id[6]}" "${id[7]}" -and 0x7F \
           prog.hex -Intel -crop "${id[0]}" "${id[1]}" "${id[2]}" "${id[3]}" "${id[4]}" "${id[5]}" "${id[6]}" "${id[7]}" -and 0x7F
  if [ "$device" = 16C84 ]; then
    # Data EEPROM: the DE bytes, erased bytes after them.
    srec_cat prog.hex -Intel -crop 0x4200 0x4280 \
      -generate 0x4200 0x4280 -repeat-data 0xFF 0x00 -exclude -within prog.hex -Intel \
      -o expected-ee.hex -Intel
    srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0x4200 0x4280 expected-ee.hex -Intel
  fi
  echo "$device: $(basename "$source") round-trips"
}

check 16C64 "$src/tests/hexfile/asm/timer64.asm" 2048
check 16C71 "$src/tests/cli/asm/ports71.asm" 1024
check 16C74 "$src/tests/hexfile/asm/sparse74.asm" 4096
check 16C84 "$src/tests/hexfile/asm/blink84.asm" 1024

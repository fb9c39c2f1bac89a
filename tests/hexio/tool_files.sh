#!/usr/bin/env bash
# HEX files as tools write them program, verify and read back on the
# simulated programmer: a data EEPROM table of RETLW words (0x34xx, of which a
# cell holds the low byte) and program memory filled with 0xFFFF (of which a
# word holds the low 14 bits). The part lives in a state file between runs.
#
# Usage: tool_files.sh VORNIX-CLI SOURCE-DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli_tools.sh"
sim="part=16C84,state=part.state"

# roundtrip FILE: program, verify, read back; the read-back file is back.hex.
roundtrip() {
  rm -f part.state back.hex
  "$cli" -q --simulate="$sim,erased" --device=16C84 program "$1" --eeprom
  "$cli" -q --simulate="$sim" --device=16C84 verify "$1"
  "$cli" -q --simulate="$sim" --device=16C84 read back.hex
}

# The RETLW table: each cell holds its word's low byte; the cells after the
# table stay erased.
gpasm -o table.hex "$src/tests/hexio/asm/table84.asm" >/dev/null
grep -q '^:0C42000012343434FE34563478340034' table.hex || { echo "gpasm no longer writes the table as RETLW words:"; cat table.hex; exit 1; }
roundtrip table.hex
srec_cat -generate 0x4200 0x420C -repeat-data 0x12 0x00 0x34 0x00 0xFE 0x00 0x56 0x00 0x78 0x00 0x00 0x00 \
         -generate 0x420C 0x4280 -repeat-data 0xFF 0x00 -o expected-ee.hex -Intel
srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0x4200 0x4280 expected-ee.hex -Intel
srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0 6 table.hex -Intel -crop 0 6
echo "RETLW data EEPROM table: programs, verifies and reads back"

# 0xFFFF filler over the whole of program memory: the words a part holds are
# the assembled ones and erased words (0x3FFF) in the filler's place.
gpasm -o blink.hex "$src/tests/hexfile/asm/blink84.asm" >/dev/null
srec_cat blink.hex -Intel -fill 0xFF 0 0x800 -o filled.hex -Intel
grep -q 'FFFFFFFF' filled.hex
roundtrip filled.hex
srec_cat blink.hex -Intel -crop 0 0x800 \
  -generate 0 0x800 -repeat-data 0xFF 0x3F -exclude -within blink.hex -Intel \
  -o expected.hex -Intel
srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0 0x800 expected.hex -Intel
srec_cmp -disable-sequence-warnings back.hex -Intel -crop 0x400E 0x4010 blink.hex -Intel -crop 0x400E 0x4010
echo "0xFFFF program filler: programs, verifies and reads back"

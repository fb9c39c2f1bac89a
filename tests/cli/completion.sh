#!/usr/bin/env bash
# The bash completion of vornix-cli offers the commands, the devices, the
# options of the command being typed, and HEX files.
# Usage: completion.sh COMPLETION-FILE
set -uo pipefail
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch blink.hex FIRMWARE.HEX notes.txt
mkdir src
failed=0

# The replies for a command line whose last word is being completed, with
# the words split as bash splits them ("--device=16C8" is three words).
complete_line() {
  local line=$1 w
  COMP_WORDS=()
  for w in $line; do
    while [[ $w == *=* ]]; do
      COMP_WORDS+=("${w%%=*}" "=")
      w=${w#*=}
    done
    [[ -n $w ]] && COMP_WORDS+=("$w")
  done
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _vornix_cli vornix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local want=$1 line=$2 got
  got=$(complete_line "$line")
  if [ "$got" != "$want" ]; then
    echo "completing '$line': got '$got', want '$want'"
    failed=1
  fi
}

expect "production program" "vornix-cli --device=16C84 pr"
expect "16C71 16C74" "vornix-cli --device=16C7"
expect "16C64 16C71 16C74 16C84" "vornix-cli --device="
expect "16C84" "vornix-cli -d 16C8"
expect "all data program" "vornix-cli -d 16C84 erase "
expect "all data program" "vornix-cli --device=16C84 --lpt=2 erase "
expect "FIRMWARE.HEX blink.hex src" "vornix-cli -d 16C84 program "
expect "--patch" "vornix-cli -d 16C84 program blink.hex --pa"
expect "" "vornix-cli -d 16C84 verify blink.hex --pa"
expect "--area=" "vornix-cli -d 16C84 verify blink.hex --ar"
expect "--no-wait" "vornix-cli --device=16C84 production blink.hex --no"
expect "ppdev" "vornix-cli --port=pp"
expect "enter" "vornix-cli -d 16C84 production x.hex --wait=en"
expect "state= status236 stuck=" "vornix-cli --simulate=st"
expect "16C74,state= 16C74,status236 16C74,stuck=" "vornix-cli --simulate=part=16C74,st"
expect "" "vornix-cli --simulate=part=16C"
exit $failed

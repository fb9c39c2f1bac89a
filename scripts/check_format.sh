#!/usr/bin/env bash
# Lists the C++ sources (src/, tests/, bench/, fuzz/) that clang-format
# would change under .clang-format, and exits 1 when there is any.
#
#   scripts/check_format.sh            check every tracked .cc and .h file
#   scripts/check_format.sh FILE...    check those files
#
# CLANG_FORMAT names the binary (default clang-format). Other versions than
# Debian's clang-format 14 may format some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format}
if ! command -v "$tool" >/dev/null; then
  echo "check_format: $tool is not installed (apt-get install clang-format)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cc' 'src/*.h' 'tests/*.cc' 'tests/*.h' \
                                      'bench/*.cc' 'bench/*.h' 'fuzz/*.cc' 'fuzz/*.h')
fi
bad=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "check_format: $bad of ${#files[@]} files are not formatted ($tool -i FILE formats one)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"

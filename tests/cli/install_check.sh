#!/usr/bin/env bash
# The manual pages format without a warning, and `cmake --install` puts both
# programs, both manual pages and the bash completion in their places under
# the prefix.
# Usage: install_check.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
src=$2
for page in "$src/docs/vornix.1" "$src/docs/vornix-cli.1"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    exit 1
  fi
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vornix bin/vornix-cli share/man/man1/vornix.1 share/man/man1/vornix-cli.1 \
         share/bash-completion/completions/vornix-cli; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$prefix/bin/vornix-cli" ] || { echo "bin/vornix-cli is not executable"; exit 1; }
"$prefix/bin/vornix-cli" --version | grep -q '^vornix-cli ' || { echo "the installed vornix-cli does not run"; exit 1; }
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"

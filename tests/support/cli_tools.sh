# Sourced by the script tests that run vornix-cli on the simulated
# programmer against files of gputils and srecord, with the script's own
# arguments VORNIX-CLI SOURCE-DIR: sets $cli and $src, fails when a tool is
# missing, and moves into a fresh directory, $work, removed at the end.
cli=$(realpath "$1")
src=$(realpath "$2")
for tool in gpasm srec_cat srec_cmp; do
  command -v "$tool" >/dev/null || { echo "$tool not found: install gputils and srecord (scripts/deps.sh)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

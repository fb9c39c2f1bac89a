#!/bin/bash
# Instruction counts of the window beside its peers, side by side in one
# run (callgrind counts repeat on a busy machine; times do not):
#   - inside ProgramDevice, for a full 16C74 program-and-verify on the
#     simulator: the window (F5 in an 80x25 tmux pane) and vornix-cli program
#     on the same file;
#   - from exec to the first full frame, and from the leaving key to the
#     exit: vornix --simulate BYPASS and dialog --msgbox, each in an 80x25
#     tmux pane.
# Peak resident sizes are bench/ui_startup.cc's (StartUpToFirstFrame).
#
#   bash bench/window_callgrind.sh [BUILD_DIR]     (default: build)
# Needs valgrind, tmux and dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
for tool in valgrind callgrind_control tmux dialog; do
  command -v "$tool" >/dev/null || { echo "window_callgrind: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
# A tmux server of its own for each pane: a server just killed may still be
# going when the next one would start on its socket.
panes=0
socket="vornix-callgrind-$$-0"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# A full 16C74 program memory (4096 words) and a configuration word.
python3 - "$work/P74.HEX" <<'EOF'
import sys
def rec(addr, data, typ=0):
    b = [len(data), addr >> 8, addr & 255, typ] + data
    return ':' + ''.join('%02X' % x for x in b) + '%02X' % ((-sum(b)) & 255)
lines = []
for a in range(0, 4096, 8):
    data = []
    for w in range(a, a + 8):
        v = (w * 7 + 3) & 0x3FFF
        data += [v & 255, v >> 8]
    lines.append(rec(a * 2, data))
lines += [rec(0x400E, [0xFA, 0x3F]), ':00000001FF']
open(sys.argv[1], 'w').write('\r\n'.join(lines) + '\r\n')
EOF

collected() { sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$1" | tail -1; }
screen() { tmux -L "$socket" capture-pane -p -t m; }
wait_for() {  # text, tenths of a second
  for _ in $(seq "$2"); do screen | grep -q "$1" && return 0; sleep 0.1; done
  echo "window_callgrind: '$1' did not show" >&2; screen >&2; exit 1
}
pane() {
  panes=$((panes + 1))
  socket="vornix-callgrind-$$-$panes"
  tmux -L "$socket" -f /dev/null new-session -d -s m -x 80 -y 25 -c "$work" "$1; sleep 30"
}
end_pane() { tmux -L "$socket" kill-server 2>/dev/null || true; }

# ProgramDevice: vornix-cli, then the window.
(cd "$work" && valgrind --tool=callgrind --toggle-collect='*ProgramDevice*' --callgrind-out-file="$work/cli.cg" \
  "$build/vornix-cli" --device=16C74 --simulate=part=16C74 program P74.HEX >/dev/null 2>"$work/cli.err")
cli=$(collected "$work/cli.err")
pane "TERM=xterm-256color valgrind --tool=callgrind --toggle-collect='*ProgramDevice*' --callgrind-out-file=$work/win.cg $build/vornix --simulate=part=16C74 /P74 P74.HEX 2>$work/win.err"
wait_for Checksum: 600
tmux -L "$socket" send-keys -t m F5
wait_for successfully 1200
tmux -L "$socket" send-keys -t m Enter
sleep 0.5
tmux -L "$socket" send-keys -t m M-x
for _ in $(seq 600); do grep -q Collected "$work/win.err" 2>/dev/null && break; sleep 0.1; done
win=$(collected "$work/win.err")
end_pane

# Exec to the first frame (a dump when it shows), and the rest to the exit.
startup() {  # name, marker, leaving key, command
  pane "TERM=xterm-256color valgrind --tool=callgrind --callgrind-out-file=$work/$1.%p.cg $4 2>$work/$1.err"
  wait_for "$2" 600
  sleep 0.5
  callgrind_control -d >/dev/null 2>&1
  for _ in $(seq 100); do ls "$work"/$1.*.cg.1 >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
  tmux -L "$socket" send-keys -t m "$3"
  for _ in $(seq 600); do grep -q Collected "$work/$1.err" 2>/dev/null && break; sleep 0.1; done
  local total first
  total=$(collected "$work/$1.err")
  first=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work"/$1.*.cg.1 | head -1)
  echo "$first $((total - first))"
  end_pane
}
startup vornix Checksum: M-x "$build/vornix --simulate BYPASS" >"$work/vornix.counts"
startup dialog Start-up Enter "dialog --msgbox 'Start-up benchmark' 7 40" >"$work/dialog.counts"
read -r vfirst vexit <"$work/vornix.counts"
read -r dfirst dexit <"$work/dialog.counts"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-44s %12s %12s %6s\n' "instructions" "vornix" "peer" "ratio"
printf '%-44s %12s %12s %6s\n' "ProgramDevice, 16C74 program-and-verify" "$win" "$cli" "$(ratio "$win" "$cli")"
printf '%-44s %12s %12s %6s\n' "exec to the first frame (peer: dialog)" "$vfirst" "$dfirst" "$(ratio "$vfirst" "$dfirst")"
printf '%-44s %12s %12s %6s\n' "leaving key to the exit (peer: dialog)" "$vexit" "$dexit" "$(ratio "$vexit" "$dexit")"

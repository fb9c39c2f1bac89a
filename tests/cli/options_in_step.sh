#!/usr/bin/env bash
# --help, the manual page and the bash completion of vornix-cli name the same
# long options and the same simulator options.
# Usage: options_in_step.sh VORNIX-CLI SOURCE-DIR
set -euo pipefail
cli=$1
src=$2
page=$src/docs/vornix-cli.1
completion=$src/docs/vornix-cli.bash-completion
help=$("$cli" --help)

# One name per line, sorted: "--name" or "name" with any "=VALUE" cut off.
names() { sed 's/=.*//' | sort -u; }

# Long options: the option lines of --help, the manual page's option entries
# (.B/.BR/.BI lines), the completion's word lists.
help_long=$(printf '%s\n' "$help" | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+=?' | grep -oE -- '--[a-z-]+' | names)
page_long=$(grep -E '^\.B[IR]? ' "$page" | sed 's/\\-/-/g' | grep -oE -- '(^|[ "])--[a-z-]+' | grep -oE -- '--[a-z-]+' | names)
comp_long=$(sed -n 's/.*\(global\|own\)="\(.*\)/\2/p; /^ *--[a-z]/p' "$completion" | grep -oE -- '--[a-z-]+' | names)

# Simulator options: the indented items of --help's --simulate list, the
# entries of the manual page's SIMULATED PROGRAMMERS section, the
# completion's list after --simulate=.
help_sim=$(printf '%s\n' "$help" | sed -n '/OPTIONS is a comma-separated list of:/,/^$/p' |
           grep -oE '^    [a-z0-9-]+=?' | sed 's/^ *//' | names)
page_sim=$(sed -n '/^\.SH SIMULATED PROGRAMMERS/,/^\.SH /p' "$page" | sed -n '/^\.TP/{n;p}' | sed 's/\\-/-/g' |
           awk '{print $2}' | sed 's/[|"].*//' | names)
comp_sim=$(sed -n '/compgen -W "part=/,/-- "\$item"/p' "$completion" | sed 's/.*compgen -W "//; s/" -- .*//' |
           tr ' ' '\n' | grep -E '^[a-z]' | names)

failed=0
same() {
  local what=$1 a=$2 b=$3 an=$4 bn=$5
  if [ "$a" != "$b" ]; then
    echo "$what: $an and $bn differ:"
    diff <(printf '%s\n' "$a") <(printf '%s\n' "$b") | sed -n 's/^[<>]/  &/p' || true
    failed=1
  fi
}
[ -n "$help_long" ] && [ -n "$help_sim" ] || { echo "no options found in --help"; exit 1; }
same "long options" "$help_long" "$page_long" "--help (<)" "the manual page (>)"
same "long options" "$help_long" "$comp_long" "--help (<)" "the completion (>)"
same "simulator options" "$help_sim" "$page_sim" "--help (<)" "the manual page (>)"
same "simulator options" "$help_sim" "$comp_sim" "--help (<)" "the completion (>)"
[ $failed = 0 ] && echo "$(wc -l <<<"$help_long") long options and $(wc -l <<<"$help_sim") simulator options in step"
exit $failed

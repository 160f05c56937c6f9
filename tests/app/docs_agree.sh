#!/usr/bin/env bash
# docs_agree.sh GAME README: --help is the one source of the manual page (packaging/man-from-help.sh);
# the README's table of options and its environment line must name exactly what --help names.
set -euo pipefail
game=$1 readme=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
help=$("$game" --help)
section() { awk -v h="$1:" '$0 == h {on = 1; next} /^$/ {on = 0} on' <<<"$help"; }

help_options=$(section Options | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort -u)
readme_options=$(grep -oE '^\| `--[a-z-]+' "$readme" | sed 's/^| `//' | sort -u)
[[ -n $help_options ]] || fail "--help lists no options"
missing=$(comm -23 <(echo "$help_options") <(echo "$readme_options"))
extra=$(comm -13 <(echo "$help_options") <(echo "$readme_options"))
[[ -z $missing ]] || fail "the README's options table lacks: $(echo $missing)"
[[ -z $extra ]] || fail "the README's options table names options --help does not: $(echo $extra)"

for variable in $(section Environment | grep -oE '^  [A-Z_]+' | sed 's/^ *//'); do
    grep -q "\`$variable\`" "$readme" || fail "the README does not document $variable"
done
for variable in $(grep -oE '`TARNWHISTLE_[A-Z_]+`' "$readme" | tr -d '`' | sort -u); do
    section Environment | grep -q "^  $variable " || fail "--help does not name $variable, which the README documents"
done
echo "README and --help agree: $(wc -l <<<"$help_options") options"

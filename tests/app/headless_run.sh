#!/usr/bin/env bash
# The executable as a person runs it: a headless run leaves a save file, the decryption tool reads it,
# a damaged file is kept aside, bad options are refused.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$exe" --headless --frames 30 --data-dir "$dir" 2>/dev/null || fail "headless run exited $?"
[[ -s "$dir/Tarnwhistle.dat" ]] || fail "no save file after a headless run"

text=$("$exe" --decrypt-save --data-dir "$dir" 2>/dev/null) || fail "--decrypt-save exited $?"
[[ -f "$dir/TarnwhistleDecrypted.dat" ]] || fail "no TarnwhistleDecrypted.dat"
members=$(grep -o '"[A-Za-z0-9_]*":' <<<"$text" | wc -l)
[[ $members -eq 46 ]] || fail "record text has $members members, not 46"
grep -q '"Coins":600,' <<<"$text" || fail "a new record does not hold 600 coins"
grep -q '"saveVersion":2,' <<<"$text" || fail "the save is not stamped version 2"

# Damage one byte in the middle: the file must be kept aside and a fresh record written.
printf '\x00\x01' | dd of="$dir/Tarnwhistle.dat" bs=1 seek=100 conv=notrunc status=none
"$exe" --headless --frames 5 --data-dir "$dir" 2>/dev/null || fail "run after damage exited $?"
ls "$dir"/Tarnwhistle.dat.bad-* >/dev/null 2>&1 || fail "the damaged file was not kept aside"
"$exe" --decrypt-save --data-dir "$dir" 2>/dev/null | grep -q '"Coins":600,' || fail "no fresh record after damage"

set +e
"$exe" --frames nope >/dev/null 2>&1; code=$?
set -e
[[ $code -eq 2 ]] || fail "a malformed option exited $code, not 2"
"$exe" --version | grep -q '^Tarnwhistle [0-9]' || fail "--version does not print the version"
echo "headless run: 1 passed, 0 failed"

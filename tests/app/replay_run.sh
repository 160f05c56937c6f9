#!/usr/bin/env bash
# The replay options as the board and a person use them: the bot's headless match is written with
# --record-run, --verify-run prints one JSON line and exits 0 for it, and a damaged file gets exit 1 with
# a reason; nothing is written to the data folder by a verification.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
export TARNWHISTLE_CACHE_DIR="$dir/cache"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$exe" --headless --autoplay-errors 0.05 --record-run "$dir/run.twr" --data-dir "$dir/data" 2>/dev/null ||
    fail "the recorded run exited $?"
[[ -s "$dir/run.twr" ]] || fail "--record-run wrote no replay"
[[ -s "$dir/data/replays/best-classic.twr" ]] || fail "the match's best replay was not kept"

mkdir "$dir/empty"
out=$(TARNWHISTLE_DATA_DIR="$dir/empty" "$exe" --verify-run "$dir/run.twr" 2>/dev/null) || fail "--verify-run exited $?"
[[ $(wc -l <<<"$out") -eq 1 ]] || fail "--verify-run printed more than one line: $out"
grep -Eq '^\{"score":[0-9]+,"steps":[0-9]+,"coins":[0-9]+,"mode":"classic","ended":"(time|hole|obstacle|step)",' <<<"$out" ||
    fail "unexpected verdict: $out"
grep -q '"dataKnown":true' <<<"$out" || fail "the game's own data is not known: $out"
[[ -z $(ls -A "$dir/empty") ]] || fail "a verification wrote to the data folder"

head -c 40 "$dir/run.twr" >"$dir/cut.twr"
set +e
out=$("$exe" --verify-run "$dir/cut.twr" 2>/dev/null)
code=$?
set -e
[[ $code -eq 1 ]] || fail "a cut replay exited $code"
[[ $out == '{"error":"the replay is damaged or cut short"}' ]] || fail "a cut replay answered: $out"

set +e
out=$("$exe" --verify-run "$dir/missing.twr" 2>/dev/null)
code=$?
set -e
[[ $code -eq 1 && $out == '{"error":"cannot read the replay file"}' ]] || fail "a missing file answered $code: $out"
echo "replay options ok"

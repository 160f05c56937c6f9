#!/usr/bin/env bash
# The executable as a person runs it: a headless run leaves a save file, the decryption tool reads it,
# a damaged file is kept aside, the bot plays matches into the record and the local games service, bad
# options are refused.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
# Generated art and sound go to a cache of this run, never the real one.
export TARNWHISTLE_CACHE_DIR="$dir/cache"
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

# The bot plays matches for 50 s of game time (errors keep them short): each ends in the record. A small
# screen keeps the software drawing quick.
bot="$dir/autoplay"
mkdir "$bot"
"$exe" --headless --size 270x480 --frames 3000 --autoplay-errors 0.2 --data-dir "$bot" 2>/dev/null ||
    fail "autoplay run exited $?"
text=$("$exe" --decrypt-save --data-dir "$bot" 2>/dev/null) || fail "--decrypt-save after autoplay exited $?"
best=$(grep -o '"HighScore":[0-9]*' <<<"$text" | head -n 1 | cut -d: -f2)
[[ -n $best && $best -gt 0 ]] || fail "autoplay left a high score of '${best}', not above 0"
# Every match the bot finished that climbed a step was posted to the local games service: some scores,
# never more than matches (nor than the board's twenty), none of them zero, the best of them the
# record's high score.
board="$bot/games-service.json"
[[ -s $board ]] || fail "no games-service.json after autoplay"
played=$(grep -o '"Stats_GamesPlayed":[0-9]*' <<<"$text" | cut -d: -f2)
posted=$(grep -c '"score":' "$board")
(( posted > 0 && posted <= (played < 20 ? played : 20) )) ||
    fail "games-service.json holds $posted scores after $played matches"
! grep -Eq '"score": *0([^0-9]|$)' "$board" || fail "games-service.json lists a climb of no step"
top=$(grep -o '"score": *[0-9]*' "$board" | head -n 1 | grep -o '[0-9]*$')
[[ $top -eq $best ]] || fail "the board's best score is $top, the record's high score $best"

# Only the screenshot's frame is drawn, and it is written whether the run ends by its count or at once.
for frames in 0 3; do
    "$exe" --headless --frames $frames --scene MainMenu --size 90x160 --data-dir "$dir" --screenshot "$dir/shot$frames.png" \
        2>/dev/null || fail "screenshot run of $frames frames exited $?"
    [[ $(head -c 8 "$dir/shot$frames.png" | od -An -c | tr -d ' ') == '211PNG\r\n032\n' ]] ||
        fail "no PNG after a screenshot run of $frames frames"
done

set +e
"$exe" --frames nope >/dev/null 2>&1; code=$?
[[ $code -eq 2 ]] || fail "a malformed option exited $code, not 2"
"$exe" --headless --frames 1 --autoplay-errors 1.5 >/dev/null 2>&1; code=$?
[[ $code -eq 2 ]] || fail "an error rate above 1 exited $code, not 2"
set -e
"$exe" --version | grep -q '^Tarnwhistle [0-9]' || fail "--version does not print the version"
echo "headless run: 1 passed, 0 failed"

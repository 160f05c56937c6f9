#!/usr/bin/env bash
# How a run ends when it is not by its own menus: a signal ends a headless run as a window close does
# (saved, exit 0); no display and a data folder that cannot be made are said, and nothing is played.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
export TARNWHISTLE_CACHE_DIR="$dir/cache"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A headless bot run has no end of its own: each signal must end it, saved, with exit code 0.
for signal in TERM INT; do
    data="$dir/$signal"
    mkdir "$data"
    "$exe" --headless --autoplay --size 90x160 --data-dir "$data" 2>"$data/log" &
    game=$!
    for _ in $(seq 100); do [[ -s "$data/Tarnwhistle.dat" ]] && break; sleep 0.1; done
    sleep 1
    kill -s "$signal" "$game"
    code=0
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && { kill -KILL "$game"; fail "SIG$signal did not end the run within 10 s"; }
    wait "$game" || code=$?
    [[ $code -eq 0 ]] || fail "SIG$signal ended the run with $code, not 0"
    grep -q "asked to quit (SIG$signal): saving" "$data/log" || fail "SIG$signal: the run did not save on leaving"
    "$exe" --decrypt-save --data-dir "$data" >/dev/null 2>&1 || fail "SIG$signal left no save that reads"
done

# No display: said, exit non-zero, nothing of the player's written (the folder's lock is not).
data="$dir/nodisplay"
mkdir "$data"
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --frames 30 --data-dir "$data" 2>&1); code=$?
set -e
[[ $code -ne 0 ]] || fail "with no display the game exited 0"
grep -q "no display could be opened" <<<"$out" || fail "with no display the game did not say so: $out"
for file in Tarnwhistle.dat prefs.json games-service.json; do
    [[ ! -e "$data/$file" ]] || fail "with no display the game wrote $file"
done

# A data folder that cannot be made (past a file, or in /proc): said, exit non-zero, nothing played.
touch "$dir/afile"
for folder in "$dir/afile/Tarnwhistle" /proc/tarnwhistle-data; do
    set +e
    out=$("$exe" --headless --frames 5 --data-dir "$folder" 2>&1); code=$?
    set -e
    [[ $code -eq 1 ]] || fail "data folder $folder: exit $code, not 1"
    grep -q "cannot make its data folder $folder" <<<"$out" || fail "data folder $folder: not said: $out"
    grep -q "scene " <<<"$out" && fail "data folder $folder: a scene was played"
done
[[ -f "$dir/afile" && ! -s "$dir/afile" ]] || fail "the file in the way was changed"
echo "ending runs: passed"

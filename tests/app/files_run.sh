#!/usr/bin/env bash
# The game's files as a hostile or unlucky user meets them, on the real executable: a second copy on one
# data folder, folders other users may write in, a shared cache folder, other data files, leftovers of
# killed runs, and a pipe or an endless device in place of a stored file.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
first=""
cleanup() {
    [[ -n $first ]] && kill -9 "$first" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TARNWHISTLE_CACHE_DIR="$dir/cache"
# Every file under the folders with its content and time: what a run must leave as it found it.
snapshot() { find "$@" -printf '%p %s %T@ %m\n' 2>/dev/null | sort; }
# Beyond the largest process id the system gives: a run that is surely gone.
dead=4194305

# One game per data folder. The first copy is held still (SIGSTOP) while the second starts, so that
# anything that changes is the second copy's doing.
data="$dir/data"
"$exe" --headless --frames 100000000 --data-dir "$data" 2>/dev/null &
first=$!
for _ in $(seq 200); do [[ -s $data/Tarnwhistle.dat ]] && break; sleep 0.05; done
[[ -s $data/Tarnwhistle.dat ]] || fail "the first copy saved nothing"
sleep 0.3
kill -STOP "$first"
# A signal lands when each thread next runs: wait until every one of them has stopped.
stopped() { ! grep -qv '^[^)]*) [tT]' /proc/"$first"/task/*/stat 2>/dev/null; }
for _ in $(seq 200); do stopped && break; sleep 0.02; done
stopped || fail "the first copy did not stop"
before=$(snapshot "$data" "$dir/cache")
set +e
said=$("$exe" --headless --frames 5 --data-dir "$data" 2>&1 >/dev/null)
code=$?
set -e
(( code != 0 )) || fail "a second copy on the same data folder exited 0"
grep -q "Tarnwhistle is already running" <<<"$said" || fail "the second copy said: $said"
after=$(snapshot "$data" "$dir/cache")
[[ $after == "$before" ]] || fail "the second copy changed files: $(diff <(echo "$before") <(echo "$after"))"
# Killed, the first copy leaves no lock behind.
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""
"$exe" --headless --frames 5 --data-dir "$data" 2>/dev/null || fail "a start after a killed copy exited $?"

# Leftovers of killed runs: temporary files are cleared at the next start, and none is taken for damage.
: >"$data/Tarnwhistle.dat.tmp"
printf '{"ints":{"Mus' >"$data/prefs.json.tmp-$dead-0123456789abcdef"
printf 'half a decrypted save' >"$data/TarnwhistleDecrypted.dat.tmp-$dead-fedcba9876543210"
printf 'half a capture' >"$data/cache/sharedImg.png.tmp-$dead-00000000000000aa"
"$exe" --headless --frames 5 --data-dir "$data" 2>/dev/null || fail "a start after killed writes exited $?"
left=$(find "$data" -name '*.tmp*')
[[ -z $left ]] || fail "leftovers of killed runs remain: $left"
! ls "$data"/*.bad-* >/dev/null 2>&1 || fail "a killed write was kept aside as damage"

# A pipe in place of the preferences and a link to /dev/zero in place of the save: the start neither
# hangs nor reads without end; both are kept aside as damage and the game saves anew.
rm -f "$data/prefs.json" "$data/Tarnwhistle.dat"
mkfifo "$data/prefs.json"
ln -s /dev/zero "$data/Tarnwhistle.dat"
out=$(timeout 60 "$exe" --headless --frames 5 --data-dir "$data" 2>&1) || fail "a pipe or /dev/zero as a stored file: exit $?"
peak=$(grep -o 'peak memory [0-9.]*' <<<"$out" | grep -o '[0-9]*' | head -n 1)
(( peak < 400 )) || fail "reading /dev/zero took $peak MB"
[[ -f $data/Tarnwhistle.dat && ! -L $data/Tarnwhistle.dat ]] || fail "no plain save after the link"
ls "$data"/prefs.json.bad-* >/dev/null 2>&1 || fail "the pipe was not kept aside"
ls "$data"/Tarnwhistle.dat.bad-* >/dev/null 2>&1 || fail "the link was not kept aside"

# Every file the game wrote is the player's alone.
open=$(find "$data" "$dir/cache" -type f -perm /077 ! -name '*.bad-*')
[[ -z $open ]] || fail "files others may read: $open"

# A data folder others may write in is refused before anything is written.
shared="$dir/shared-data"
mkdir -m 0777 "$shared"
chmod 0777 "$shared"
set +e
said=$("$exe" --headless --frames 5 --data-dir "$shared" 2>&1 >/dev/null)
code=$?
set -e
(( code != 0 )) || fail "a data folder of mode 0777 was used"
grep -q "not yours alone" <<<"$said" || fail "the refusal said: $said"
[[ -z $(ls -A "$shared") ]] || fail "files were written to the refused folder"

# With no home at all the game keeps to a private folder, even when another user made the usual name.
tmp="$dir/tmp"
mkdir "$tmp"
mkdir -m 0777 "$tmp/Tarnwhistle-$(id -u)"
chmod 0777 "$tmp/Tarnwhistle-$(id -u)"
env -u HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u TARNWHISTLE_CACHE_DIR TMPDIR="$tmp" \
    "$exe" --headless --frames 5 2>/dev/null || fail "a run with no home exited $?"
[[ -z $(ls -A "$tmp/Tarnwhistle-$(id -u)") ]] || fail "the game wrote into a folder others may write in"
private=$(find "$tmp" -mindepth 1 -maxdepth 1 -name "Tarnwhistle-$(id -u)-*")
[[ -n $private && -s $private/Tarnwhistle.dat ]] || fail "no private fallback folder with a save"
[[ $(stat -c %a "$private") == 700 ]] || fail "the fallback folder is mode $(stat -c %a "$private")"

# A shared cache folder (as ~/.cache is): other programs' folders stay, the game keeps to its own.
cache="$dir/dotcache"
mkdir -p "$cache/0123456789abcdef" "$cache/fedcba9876543210"
echo theirs >"$cache/0123456789abcdef/keep"
TARNWHISTLE_CACHE_DIR=$cache "$exe" --headless --frames 5 --scene MainMenu --data-dir "$data" 2>/dev/null ||
    fail "a run on a shared cache folder exited $?"
[[ -f $cache/0123456789abcdef/keep && -d $cache/fedcba9876543210 ]] || fail "another program's cache folder was removed"
versions=("$cache"/Tarnwhistle/*/.tarnwhistle-cache)
(( ${#versions[@]} == 1 )) || fail "the game's cache folder holds ${#versions[@]} marked versions"
own=$(dirname "${versions[0]}")
[[ $(stat -c %a "$cache/Tarnwhistle") == 700 ]] || fail "the cache folder is not private"

# Other data files draw other pictures: they key another version folder, and the old marked one goes.
assets="$dir/assets"
cp -r "$(dirname "$exe")/assets" "$assets"
printf '\n' >>"$assets/data/level_themes.json"
TARNWHISTLE_ASSETS=$assets TARNWHISTLE_CACHE_DIR=$cache "$exe" --headless --frames 5 --scene MainMenu \
    --data-dir "$data" 2>/dev/null || fail "a run on other data files exited $?"
versions=("$cache"/Tarnwhistle/*/.tarnwhistle-cache)
(( ${#versions[@]} == 1 )) || fail "${#versions[@]} marked versions after other data files"
[[ $(dirname "${versions[0]}") != "$own" ]] || fail "other data files read the same cache entries"
echo "files: all checks passed"

#!/usr/bin/env bash
# The game as a packager ships it: `cmake --install` into a fresh prefix puts the executable, the
# assets, the desktop entry and the icon in their places, and the installed game runs from there,
# reading the assets of its own prefix, and leaves a save in its data folder.
set -euo pipefail
build=$1
dir=$(mktemp -d)
# Generated art and sound go to a cache of this run, never the real one.
export TARNWHISTLE_CACHE_DIR="$dir/cache"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$dir/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install exited $?"
[[ -x "$prefix/games/tarnwhistle" ]] || fail "no games/tarnwhistle"
for f in data/characters.json data/level_themes.json data/missions.json lang/english.json lang/spanish.json; do
    [[ -s "$prefix/share/tarnwhistle/$f" ]] || fail "no share/tarnwhistle/$f"
done
desktop="$prefix/share/applications/tarnwhistle.desktop"
[[ -f "$desktop" ]] || fail "no desktop entry"
grep -qx 'Exec=tarnwhistle' "$desktop" || fail "the desktop entry does not start tarnwhistle"
grep -qx 'Icon=tarnwhistle' "$desktop" || fail "the desktop entry does not name the icon"
icon="$prefix/share/icons/hicolor/256x256/apps/tarnwhistle.png"
[[ -s "$icon" ]] || fail "no icon"
# A PNG of 256 x 256: the signature, then the IHDR chunk's width and height.
header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[[ ${header:0:16} == 89504e470d0a1a0a ]] || fail "the icon is not a PNG"
[[ ${header:32:16} == 0000010000000100 ]] || fail "the icon is not 256x256 (IHDR ${header:32:16})"

# Started from elsewhere, with no asset override, the installed game reads its own prefix's assets.
data="$dir/data"
log=$(cd "$dir" && env -u TARNWHISTLE_ASSETS "$prefix/games/tarnwhistle" --headless --frames 120 --data-dir "$data" 2>&1) ||
    fail "the installed game exited $?: $log"
grep -qxF "[info] assets from $prefix/share/tarnwhistle" <<<"$log" || fail "the installed game read other assets: $(grep 'assets from' <<<"$log")"
[[ -s "$data/Tarnwhistle.dat" ]] || fail "the installed game wrote no save"
[[ -s "$data/prefs.json" ]] || echo "note: no prefs.json after a first run"
echo "installed run: 1 passed, 0 failed"

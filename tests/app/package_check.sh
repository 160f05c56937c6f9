#!/usr/bin/env bash
# package_check.sh BUILD: the Debian packages as a distribution checks them. Builds them with CPack,
# runs lintian (no error, no warning), appstreamcli and desktop-file-validate on what they install,
# draws the software centre's screenshots with the game itself, and starts the game unpacked into a
# throwaway folder, where it must find its own data.
set -euo pipefail
build=$(cd "$1" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TARNWHISTLE_CACHE_DIR="$dir/cache"

(cd "$build" && cpack -B "$dir/out" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; fail "cpack failed"; }
debs=("$dir"/out/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
for deb in "${debs[@]}"; do
    echo "== lintian $(basename "$deb")"
    # Errors and warnings fail; the informational tags are printed for people to read.
    report=$(lintian --info --pedantic "$deb" 2>&1 | grep -v 'running with root privileges') || true
    [[ -z $report ]] || printf '%s\n' "$report"
    if grep -qE '^[EW]: ' <<<"$report"; then fail "lintian found errors or warnings in $(basename "$deb")"; fi
    dpkg-deb -x "$deb" "$dir/root"
done

# The game and the board server are packages of their own: installing the game never brings a server.
ls "$dir"/out/tarnwhistle-board_*.deb >/dev/null 2>&1 || fail "no tarnwhistle-board package"
if dpkg-deb -f "$dir"/out/tarnwhistle_*.deb Depends | grep -q board; then fail "the game depends on the board"; fi
[[ -x "$dir/root/usr/bin/tarnwhistle-board" ]] || fail "the board package has no /usr/bin/tarnwhistle-board"
[[ -f "$dir/root/usr/lib/systemd/system/tarnwhistle-board.service" ]] || fail "the board package has no systemd unit"

game="$dir/root/usr/games/tarnwhistle"
[[ -x $game ]] || fail "the game is not in /usr/games"
echo "== appstreamcli validate"
metainfo=("$dir"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "${metainfo[@]}" || fail "appstreamcli refused ${metainfo[*]}"
grep -q '<launchable type="desktop-id">tarnwhistle.desktop</launchable>' "${metainfo[@]}" ||
    fail "the software centre's entry does not name the desktop entry"
echo "== desktop-file-validate"
desktop-file-validate "$dir/root/usr/share/applications/tarnwhistle.desktop" || fail "desktop-file-validate refused the entry"
for size in 48 64 128 256 512; do
    icon="$dir/root/usr/share/icons/hicolor/${size}x${size}/apps/tarnwhistle.png"
    [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] || fail "no ${size}x${size} icon"
done
man --warnings -l "$dir/root/usr/share/man/man6/tarnwhistle.6.gz" >/dev/null 2>"$dir/man.log" || fail "man cannot read the page"
[[ ! -s "$dir/man.log" ]] || { cat "$dir/man.log"; fail "the manual page has warnings"; }

# The unpacked game reads the assets beside it, not the build tree's, and plays and saves.
echo "== the unpacked game"
log=$(cd "$dir" && env -u TARNWHISTLE_ASSETS "$game" --headless --frames 120 --data-dir "$dir/data" 2>&1) ||
    fail "the unpacked game exited $?: $log"
grep -qxF "[info] assets from $dir/root/usr/share/tarnwhistle" <<<"$log" ||
    fail "the unpacked game read other assets: $(grep 'assets from' <<<"$log")"
[[ -s "$dir/data/Tarnwhistle.dat" ]] || fail "the unpacked game wrote no save"

# The screenshots the software centre's entry names, drawn by the game at the size the entry gives.
shots="$build/appstream"
mkdir -p "$shots"
# A player past the first play: the climb first, then the home page of the same player, unlocked.
mkdir -p "$dir/shots"
printf '{"ints":{"TutorialLaunched":1}}' >"$dir/shots/prefs.json"
"$game" --headless --size 1080x1920 --autoplay --frames 600 --data-dir "$dir/shots" \
    --screenshot "$shots/climb.png" >/dev/null 2>&1 || fail "could not draw the climb's screenshot"
"$game" --headless --size 1080x1920 --scene MainMenu --frames 90 --data-dir "$dir/shots" \
    --screenshot "$shots/menu.png" >/dev/null 2>&1 || fail "could not draw the home page's screenshot"
for shot in menu climb; do
    [[ $(identify -format '%wx%h' "$shots/$shot.png") == 1080x1920 ]] || fail "$shot.png is not 1080x1920"
    grep -q "/screenshots/$shot.png" "${metainfo[@]}" || fail "the entry does not name $shot.png"
done
echo "packages: ${#debs[@]} checked, screenshots in $shots"

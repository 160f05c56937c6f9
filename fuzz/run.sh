#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each (default 60), seeded from the game's own files
# and the inputs kept in tests/fixtures/fuzz. Usage: fuzz/run.sh [SECONDS] [TARGET...]
# Corpora grow in build/fuzz/corpus/<target>; a crash leaves its input in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(SaveFile RecordText PrefsFile LanguageFile DataFiles ReplayFile)

seeds_of() {
    case $1 in
        SaveFile) ls tests/fixtures/save/*.dat ;;
        RecordText) ls tests/fixtures/save/*.txt ;;
        PrefsFile) ls fuzz/seeds/prefs.json ;;
        LanguageFile) ls assets/lang/*.json tests/fixtures/lang/*.json ;;
        DataFiles) ls assets/data/*.json ;;
        ReplayFile) ls fuzz/seeds/replays/*.twr ;;
    esac
    [[ -d tests/fixtures/fuzz/$1 ]] && find tests/fixtures/fuzz/$1 -type f
    return 0
}

mkdir -p build/fuzz/crashes
status=0
for target in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$target
    mkdir -p "$corpus"
    seeds_of "$target" | while read -r seed; do cp "$seed" "$corpus/"; done
    echo "== fuzz $target: ${seconds}s"
    # A slow input or a runaway allocation is a fault like a crash.
    if ! build/fuzz/fuzz/fuzz_$target "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=512 -max_len=65536 -artifact_prefix="build/fuzz/crashes/$target-" -print_final_stats=1 \
        2>&1 | tail -n 25; then
        status=1
    fi
done
exit $status

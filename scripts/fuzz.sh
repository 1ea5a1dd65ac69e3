#!/usr/bin/env bash
# Runs one libFuzzer target on a working copy of its seeds, so that nothing is written into the checkout.
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET names fuzz_<TARGET> of build-fuzz/ (or of $QM_FUZZ_BUILD): labelfile, roundtrip, catalogue, IniFile, ...
# Its seeds are fuzz/corpus/<TARGET>/ (roundtrip shares labelfile's) and its dictionary fuzz/<TARGET>.dict when
# there is one. The corpus grows in a new folder under ${TMPDIR:-/tmp}; crashes, leaks and timeouts are saved in
# its findings/ folder. Both are printed at the end; copy a finding worth keeping into fuzz/corpus/<TARGET>/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
    sed -n '2,7p' "$0" >&2
    exit 2
fi
target=$1
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
seeds=$target
if [ "$target" = roundtrip ]; then
    seeds=labelfile
fi
binary=${QM_FUZZ_BUILD:-build-fuzz}/fuzz/fuzz_$target
if [ ! -x "$binary" ]; then
    echo "$binary is not built (targets: $(ls fuzz/fuzz_*.cpp | sed 's|fuzz/fuzz_||; s|\.cpp||' | tr '\n' ' ')): see the README's fuzzing notes" >&2
    exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/qm-fuzz-$target.XXXXXX")
mkdir -p "$work/corpus" "$work/findings"
if [ -d fuzz/corpus/"$seeds" ]; then
    cp fuzz/corpus/"$seeds"/* "$work/corpus/"
fi
options=(-max_total_time="$seconds" -artifact_prefix="$work/findings/" -print_final_stats=1)
if [ -f fuzz/"$seeds".dict ]; then
    options+=(-dict=fuzz/"$seeds".dict)
fi
status=0
"$binary" "${options[@]}" "$@" "$work/corpus" 2>&1 | tee "$work/fuzz.log" || status=$?
echo "corpus: $work/corpus ($(ls "$work/corpus" | wc -l) inputs); findings: $work/findings ($(ls "$work/findings" | wc -l)); log: $work/fuzz.log"
exit "$status"

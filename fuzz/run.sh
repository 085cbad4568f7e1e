#!/usr/bin/env bash
# make fuzz [SECONDS=60]: builds every fuzz target (fuzz/build.sh), seeds each corpus from the
# test fixtures, fuzzes each target for that many seconds (at most JOBS targets at a time), then
# prints the runs and findings of each. Findings are saved in fuzz/crashes/<target>/; the corpora
# grow from run to run in the build folder.
# Usage: fuzz/run.sh SECONDS [BUILD_FOLDER] [JOBS] [TARGET...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
seconds=${1:-60}
build=$(realpath -m "${2:-$root/build-fuzz}")
jobs=${3:-6}
shift $(($# < 3 ? $# : 3))
fixtures="$root/Tests/TessaryFormatsTests/fixtures"
preview_fixtures="$root/Tests/TessaryPreviewHostTests/fixtures"

"$here/build.sh" "$build" "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$here"/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi

# Seeds: the fixtures as they are, or behind the first bytes a target reads as its choice.
seed() { # target, name, prefix bytes (printf form), file
    mkdir -p "$build/corpus/$1"
    { printf "$3"; cat "$4"; } >"$build/corpus/$1/seed-$2"
}
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
for book in "$fixtures"/workbooks/*.xlsx; do
    name=$(basename "$book" .xlsx)
    seed archive "$name" "" "$book"
    seed xlsx "$name" "" "$book"
    unzip -qq -o "$book" -d "$parts/$name"
    # The same package with its entries stored, not deflated: mutations then reach the XML.
    (cd "$parts/$name" && zip -qq -0 -X -r "$parts/$name-stored.xlsx" .)
    seed archive "$name-stored" "" "$parts/$name-stored.xlsx"
    seed xlsx "$name-stored" "" "$parts/$name-stored.xlsx"
    for part in "$parts/$name"/xl/worksheets/*.xml; do
        seed xlsx_parts "$name-$(basename "$part")-whole" '\x00' "$part"
        seed xlsx_parts "$name-$(basename "$part")-streamed" '\x01' "$part"
    done
    if [ -f "$parts/$name/xl/sharedStrings.xml" ]; then
        seed xlsx_parts "$name-shared-whole" '\x02' "$parts/$name/xl/sharedStrings.xml"
        seed xlsx_parts "$name-shared-streamed" '\x03' "$parts/$name/xl/sharedStrings.xml"
    fi
    for part in "$parts/$name"/xl/workbook.xml "$parts/$name"/xl/styles.xml \
        "$parts/$name"/xl/_rels/workbook.xml.rels; do
        [ -f "$part" ] && seed xlsx_parts "$name-$(basename "$part")" '\x04' "$part"
    done
done
printf 'A&amp;B&#x41;&#66;_x0041__x005F_x0042_' >"$parts/escapes"
seed xlsx_parts escapes '\x05' "$parts/escapes"
for book in "$fixtures"/workbooks/*.xls; do
    seed compound_file "$(basename "$book" .xls)" "" "$book"
    seed xls "$(basename "$book" .xls)" "" "$book"
done
for text in "$fixtures"/json/*.json "$fixtures"/json/*.jsonl; do
    name=$(basename "$text")
    for target in json_scan json_value json_document; do
        seed "$target" "$name" "" "$text"
    done
    seed json_shared "$name" '\x08' "$text"
done
for text in "$preview_fixtures"/* "$fixtures"/workbooks/cells.csv; do
    name=$(basename "$text")
    seed pasted_table "$name" "" "$text"
    seed delimited_text "$name-parsed" '\x00\x20' "$text"
    seed delimited_text "$name-cut" '\x02\x20' "$text"
    seed delimited_text "$name-csv-file" '\x41\x20' "$text"
    seed delimited_text "$name-tsv-file" '\x43\x20' "$text"
done
printf '| name | age |\n|:-----|----:|\n| Ada | 36 |\n' >"$parts/markdown"
seed pasted_table markdown "" "$parts/markdown"
# The merge: the database's CSV (each row led by its source row's number), a NUL, the source.
mkdir -p "$build/corpus/csv_merge"
for text in "$here"/../Tests/TessaryCoreTests/fixtures/save/*.csv; do
    name=$(basename "$text")
    { printf '\x00\x00\x03\x02'; awk 'NR == 1 { print "n," $0; next } { print NR - 2 "," $0 }' "$text"; printf '\x00'; cat "$text"; } \
        >"$build/corpus/csv_merge/seed-$name" 2>/dev/null || true
done

# The tokens each target's mutations splice in, and the largest input: room enough for a deep
# nesting or a long cell, which cost what a reader must keep bounded.
dictionary() {
    case $1 in
    archive) echo zip ;;
    xlsx) echo zip xml ;;
    xlsx_parts) echo xml ;;
    compound_file | xls) echo ole ;;
    json_*) echo json ;;
    *) echo text ;;
    esac
}
mkdir -p "$build/dicts"
for target in "${targets[@]}"; do
    for words in $(dictionary "$target"); do
        cat "$here/dicts/$words.dict"
    done >"$build/dicts/$target.dict"
done

# Each target alone in a fresh home; crashes, timeouts and out-of-memory inputs are saved and
# the run goes on, so one finding hides no other.
fuzz_one() {
    local target=$1 home="$build/home/$1"
    rm -rf "$home"
    mkdir -p "$home/tmp" "$here/crashes/$target"
    HOME="$home" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/tmp" TMPDIR="$home/tmp" \
        ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
        -dict="$build/dicts/$target.dict" -use_value_profile=1 \
        -artifact_prefix="$here/crashes/$target/" "$build/corpus/$target" \
        >"$build/logs/$target.log" 2>&1 || true
    rmdir "$here/crashes/$target" 2>/dev/null || true
}
export -f fuzz_one
export build here seconds
mkdir -p "$build/logs"
started="$build/logs/started"
touch "$started"
echo "fuzz: ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}'

# Runs made, from the last status line of each run, and the inputs it saved since it started,
# by kind (a finding in the seeds is saved but not counted on the status line).
printf '%-16s %12s %6s %6s %8s %6s\n' target runs crash leak timeout oom
for target in "${targets[@]}"; do
    line=$(grep -E '^#[0-9]+: ' "$build/logs/$target.log" | tail -n 1 || true)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$line")
    counts=()
    for kind in crash leak timeout oom; do
        counts+=("$(find "$here/crashes/$target" -name "$kind-*" -newer "$started" 2>/dev/null |
            wc -l || true)")
    done
    printf '%-16s %12s %6s %6s %8s %6s\n' "$target" "${runs:-?}" "${counts[@]}"
done
found=$(find "$here/crashes" -type f -newer "$started" 2>/dev/null | sort)
if [ -n "$found" ]; then
    echo "fuzz: new inputs saved (logs in $build/logs):"
    echo "$found"
fi

#!/usr/bin/env bash
# Runs the whole native test suite N times under pressure, to find tests that pass only by luck:
# every round runs two copies of the suite at the same time over the same binaries (as two
# clones on one machine would, sharing the system's temporary folder), while stress-ng keeps
# every core busy. Prints each failing test and how often it failed; exits 1 on any failure.
#   bash scripts/repeat-tests.sh N
# WR_REPEAT_JOBS sets the parallel tests of each copy (8); WR_REPEAT_STRESS the cores that
# stress-ng keeps busy (all of them; fewer on a machine shared with others); WR_REPEAT_BUILD the
# build folder (build-repeat, a Release build with GCC made here; a folder that is already
# configured, such as a sanitizer build, is built as it is).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds="${1:-}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bash scripts/repeat-tests.sh N   (N rounds, N >= 1)" >&2
    exit 2
fi
jobs="${WR_REPEAT_JOBS:-8}"
build="${WR_REPEAT_BUILD:-build-repeat}"
second="$build/second-copy"
cores="$(nproc)"
stress="${WR_REPEAT_STRESS:-$cores}"
if ! [[ "$stress" =~ ^[1-9][0-9]*$ ]]; then
    echo "WR_REPEAT_STRESS must be a number of cores >= 1" >&2
    exit 2
fi

bash scripts/deps.sh
bash scripts/deps.sh stress-ng

if [ -f "$build/CMakeCache.txt" ]; then
    echo "== build in $build, as configured"
else
    echo "== Release build (GCC) in $build"
    CXX=g++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$jobs"

# The second copy: ctest's own files (the test lists, which name the first build's binaries by
# absolute path) in a folder of their own, so that the two ctest runs keep separate logs and
# timing data while running the very same binaries.
rm -rf "$second"
(cd "$build" && find . -path ./second-copy -prune -o -name CTestTestfile.cmake -print) |
    while read -r file; do
        mkdir -p "$second/$(dirname "$file")"
        cp "$build/$file" "$second/$file"
    done

logs="$(mktemp -d)"
stress_pid=""
cleanup() {
    if [ -n "$stress_pid" ]; then
        kill "$stress_pid" 2>/dev/null || true
        wait "$stress_pid" 2>/dev/null || true
    fi
    rm -rf "$logs"
}
trap cleanup EXIT

echo "== load: stress-ng on $stress of $cores cores"
stress-ng --cpu "$stress" --quiet &
stress_pid=$!

# The names of the failed tests in a ctest log, one a line.
failed_in() {
    sed -n '/The following tests FAILED:/,$p' "$1" |
        sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(([A-Za-z ]+)\)$/\1 (\2)/p' |
        sed -E 's/  # GetParam\(\) = .* (\([A-Za-z ]+\))$/ \1/'
}

total=0
: >"$logs/failures"
for round in $(seq 1 "$rounds"); do
    ctest --test-dir "$build" -j"$jobs" --timeout 300 --no-tests=error --output-on-failure >"$logs/a.log" 2>&1 &
    a=$!
    ctest --test-dir "$second" -j"$jobs" --timeout 300 --no-tests=error --output-on-failure >"$logs/b.log" 2>&1 &
    b=$!
    wait "$a" || true
    wait "$b" || true
    line="round $round/$rounds:"
    for copy in a b; do
        count="$(grep -oE 'tests failed out of [0-9]+' "$logs/$copy.log" | grep -oE '[0-9]+$' |
            tail -n 1 || true)"
        if [ -z "$count" ]; then
            echo "ctest did not finish in copy $copy:" >&2
            tail -n 20 "$logs/$copy.log" >&2
            exit 1
        fi
        failed="$(failed_in "$logs/$copy.log")"
        n=0
        if [ -n "$failed" ]; then
            n="$(printf '%s\n' "$failed" | wc -l)"
            printf '%s\n' "$failed" >>"$logs/failures"
            cp "$logs/$copy.log" "$build/repeat-round$round-$copy.log"
        fi
        total=$((total + count))
        line="$line copy $copy $n of $count failed;"
    done
    echo "$line"
done

runs="$total"
if [ -s "$logs/failures" ]; then
    echo "== FAILURES in $runs test runs (logs: $build/repeat-round*-*.log)"
    sort "$logs/failures" | uniq -c | sort -rn
    exit 1
fi
echo "== 0 failures in $runs test runs ($rounds rounds, two copies at once, $stress of $cores cores loaded)"

#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds everything and runs every test: once in a
# Release build with GCC (the benchmarks come from this build too), once more in a Debug build
# with clang under the address and undefined-behaviour sanitizers, then runs each fuzz target for
# 30 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"

# Runs ctest and adds its test count to the closing line.
passed=0
run_ctest() {
    local log
    log="$(mktemp)"
    "$@" 2>&1 | tee "$log"
    local count
    count="$(grep -oE 'tests failed out of [0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)"
    rm -f "$log"
    passed=$((passed + ${count:-0}))
}

echo "== formatting"
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.inc' 'bench/*.cpp' \
    'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
    xargs -0 -r clang-format --dry-run -Werror

echo "== Release build (GCC) and tests"
CXX=g++ cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$jobs"
run_ctest ctest --test-dir build-release --output-on-failure -j"$jobs" --timeout 300

echo "== Debug build (clang) under the sanitizers, and tests"
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-sanitize -j"$jobs"
run_ctest env ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure \
    -j"$jobs" --timeout 600

echo "== fuzz targets (clang, address and undefined-behaviour sanitizers), 30 s each, one per core"
bash scripts/fuzz.sh 30

echo "== Browser build in headless Chromium"
WR_NATIVE_BUILD=build-release bash scripts/web-test.sh

# Every step above stops the script when it fails, so reaching here means all of it passed: the
# two test passes (counted), the fuzz targets and the browser test.
echo "summary: $passed passed, 0 failed"

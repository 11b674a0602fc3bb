#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds everything and runs every test: once in a
# Release build with GCC (the benchmarks come from this build too), once more in a Debug build
# with clang under the address and undefined-behaviour sanitizers (the tests and what they run,
# no benchmarks), then runs each fuzz target for 30 s (scripts/fuzz.sh) and the browser build's
# tests in headless Chromium (scripts/web-test.sh). It closes with each phase's wall and CPU time.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase's wall time and CPU time (user and system, of everything it ran) go into the closing
# lines: the test command has to fit a two-core machine's half hour, and these show where it goes.
phases=()
cpu_now() {  # sets cpu_total: user+sys of the finished children so far, in seconds
    # `times` in this shell, not in a $(...) subshell, which has no children of its own.
    local out
    out="$(mktemp)"
    times >"$out"
    cpu_total="$(awk 'NR == 2 {
        n = split($0, t, " ")
        for (i = 1; i <= n; i++) { split(t[i], p, "m"); s += p[1] * 60 + p[2] }
        printf "%.0f", s
    }' "$out")"
    rm -f "$out"
}
phase_name=""
phase() {  # phase NAME [HEADING]: closes the phase before (if any) and starts NAME
    local now cpu
    now="$SECONDS"
    cpu_now
    cpu="$cpu_total"
    if [ -n "$phase_name" ]; then
        phases+=("$(printf '%-16s %5d s wall %6d s CPU' "$phase_name" $((now - phase_wall)) \
            $((cpu - phase_cpu)))")
    fi
    phase_name="$1" phase_wall="$now" phase_cpu="$cpu"
    [ -z "$1" ] || echo "== ${2:-$1}"
}

phase "packages" "packages (scripts/deps.sh)"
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

phase "formatting"
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.inc' 'bench/*.cpp' \
    'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
    xargs -0 -r clang-format --dry-run -Werror

phase "Release build" "Release build (GCC)"
CXX=g++ cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$jobs"
phase "Release tests"
run_ctest ctest --test-dir build-release --output-on-failure -j"$jobs" --timeout 300

phase "sanitizer build" "Debug build (clang) under the sanitizers"
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DWR_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs"
phase "sanitizer tests"
run_ctest env ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure \
    -j"$jobs" --timeout 600

phase "fuzz" "fuzz targets (clang, address and undefined-behaviour sanitizers), 30 s each, one per core"
bash scripts/fuzz.sh 30

phase "browser" "Browser build in headless Chromium"
WR_NATIVE_BUILD=build-release bash scripts/web-test.sh

phase ""
printf '%s\n' "${phases[@]}"

# Every step above stops the script when it fails, so reaching here means all of it passed: the
# two test passes (counted), the fuzz targets and the browser test.
echo "summary: $passed passed, 0 failed"

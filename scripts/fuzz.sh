#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under the address and undefined-behaviour sanitizers
# and runs each one for SECONDS (default 30) from a seed corpus of the shipped files.
#   scripts/fuzz.sh [SECONDS]
# A longer run is the same command with a larger number: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
flags+=" -fno-sanitize-recover=undefined"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWR_BUILD_TESTS=OFF -DWR_BUILD_FUZZERS=ON -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
targets=(table_text config_xml preference_file record_text replay_file)
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

corpus=build-fuzz/corpus
mkdir -p "$corpus"/{table_text,config_xml,preference_file,record_text,replay_file} build-fuzz/crashes
cp assets/Resources/Table/*.csv "$corpus/table_text/"
cp assets/Resources/Config.xml "$corpus/config_xml/"
cp fuzz/seeds/prefs/* "$corpus/preference_file/"
cp fuzz/seeds/records/* "$corpus/record_text/"
cp fuzz/seeds/replays/* "$corpus/replay_file/"

# Each target is one process on one core, so as many run at once as there are cores: the time
# each one fuzzes is the same as one after another, the wall time a fraction of it.
run_target() {
    local target="$1" log="build-fuzz/$1.log" status=0
    # Inputs found to break something are kept in build-fuzz/crashes; one becomes a test.
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "build-fuzz/fuzz/fuzz_$target" "$corpus/$target" -max_total_time="$seconds" \
        -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/crashes/"$target"- >"$log" 2>&1 || status=$?
    echo "$status" >"build-fuzz/$target.status"
}
slots="$(nproc)"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
    echo "== fuzz_$target for ${seconds} s"
    rm -f "build-fuzz/$target.status"
    run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    log="build-fuzz/$target.log"
    echo "== fuzz_$target"
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|invariant|SUMMARY" "$log" || true
    status="$(cat "build-fuzz/$target.status" 2>/dev/null || echo missing)"
    if [ "$status" != 0 ]; then
        echo "fuzz_$target failed (status $status); the input is in build-fuzz/crashes, the log in $log"
        failed=1
    fi
done
exit "$failed"

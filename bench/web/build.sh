#!/usr/bin/env bash
# Builds the minimal browser page (bench/web/PlainPage.cpp) with the browser build's own
# libraries and art: the game's browser build must be there (scripts/web-build.sh), since its
# staged sprites and font are what the page carries.
#
#   bash bench/web/build.sh [--worker] [OUT]   # default build-web-bench (build-web-bench-worker
#                                              # with --worker); prints OUT/page on its last line
#
# --worker: the same page with its program on a thread of its own and the canvas handed to that
# thread, so that what the page does between frames leaves the page's main thread; its libraries
# are the thread-built ones (bench/web/pthread-deps.sh), and the page needs a host that isolates
# it (cross-origin opener and embedder policies) for the shared memory threads need.
set -euo pipefail
cd "$(dirname "$0")/../.."
worker=0
if [ "${1:-}" = "--worker" ]; then
    worker=1
    shift
fi
default_out=build-web-bench
[ "$worker" = 1 ] && default_out=build-web-bench-worker
out="$(mkdir -p "${1:-$default_out}" && cd "${1:-$default_out}" && pwd)"
stage=build-web/web-assets
[ -d "$stage/sprites" ] && [ -f "$stage/fonts/NanumGothic.ttf" ] || {
    echo "bench/web/build.sh: no browser build's assets in $stage (run scripts/web-build.sh)" >&2
    exit 1
}
if [ "$worker" = 1 ]; then
    prefix="$(bash bench/web/pthread-deps.sh | tail -n 1)"
    # The program's main on a thread that owns the canvas; a growing heap shared with the page's
    # script is slower to read from script, which this page hardly does.
    threads=(-pthread -sPROXY_TO_PTHREAD=1 -sOFFSCREENCANVAS_SUPPORT=1 -sENVIRONMENT=web,worker
        -Wno-pthreads-mem-growth --js-library bench/web/egl-on-thread.js
        --js-library bench/web/files-on-thread.js)
else
    prefix="$(bash scripts/web-deps.sh | tail -n 1)"
    threads=(-sENVIRONMENT=web)
fi
# Only what the page draws: the art and the font, the same files the game's data carries.
rm -rf "$out/assets" "$out/page"
mkdir -p "$out/assets" "$out/page"
cp -r "$stage/sprites" "$stage/fonts" "$out/assets/"
# As the game's link: SDL's timers call these helpers.
printf '%s' '["$autoResumeAudioContext", "$dynCall"]' >"$out/library-funcs.json"
if [ "$worker" = 1 ]; then
    # The same package, fetched by the program's thread itself (PlainPage.cpp), so no preloading
    # on the main thread; its table of contents beside it.
    packager="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager"
    "$packager" "$out/page/plain.data" --preload "$out/assets@/assets" --separate-metadata \
        --js-output="$out/package.js" >"$out/packager.log" 2>&1 || {
        cat "$out/packager.log" >&2
        exit 1
    }
    mv "$out/package.js.metadata" "$out/page/plain.data.metadata"
    data=()
else
    data=(--preload-file "$out/assets@/assets")
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
em++ -std=c++20 -O2 -DNDEBUG -Wall -Wextra -Werror -isystem "$prefix/include/SDL2" "${threads[@]}" \
    bench/web/PlainPage.cpp \
    "$prefix/lib/libSDL2_ttf.a" "$prefix/lib/libSDL2_image.a" "$prefix/lib/libfreetype.a" \
    "$prefix/lib/libSDL2.a" \
    -Oz -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$out/library-funcs.json" \
    "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency" \
    "${data[@]}" -o "$out/page/plain.js"
cp bench/web/index.html "$out/page/index.html"
echo "$out/page"

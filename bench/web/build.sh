#!/usr/bin/env bash
# Builds the minimal browser page (bench/web/PlainPage.cpp) with the browser build's own
# libraries and art: the game's browser build must be there (scripts/web-build.sh), since its
# staged sprites and font are what the page carries.
#
#   bash bench/web/build.sh [OUT]      # default build-web-bench; prints OUT/page on its last line
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(mkdir -p "${1:-build-web-bench}" && cd "${1:-build-web-bench}" && pwd)"
stage=build-web/web-assets
[ -d "$stage/sprites" ] && [ -f "$stage/fonts/NanumGothic.ttf" ] || {
    echo "bench/web/build.sh: no browser build's assets in $stage (run scripts/web-build.sh)" >&2
    exit 1
}
prefix="$(bash scripts/web-deps.sh | tail -n 1)"
# Only what the page draws: the art and the font, the same files the game's data carries.
rm -rf "$out/assets" "$out/page"
mkdir -p "$out/assets" "$out/page"
cp -r "$stage/sprites" "$stage/fonts" "$out/assets/"
# As the game's link: SDL's timers call these helpers.
printf '%s' '["$autoResumeAudioContext", "$dynCall"]' >"$out/library-funcs.json"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
em++ -std=c++20 -O2 -DNDEBUG -Wall -Wextra -Werror -isystem "$prefix/include/SDL2" \
    bench/web/PlainPage.cpp \
    "$prefix/lib/libSDL2_ttf.a" "$prefix/lib/libSDL2_image.a" "$prefix/lib/libfreetype.a" \
    "$prefix/lib/libSDL2.a" \
    -Oz -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$out/library-funcs.json" \
    "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency" \
    --preload-file "$out/assets@/assets" -o "$out/page/plain.js"
cp bench/web/index.html "$out/page/index.html"
echo "$out/page"

#!/usr/bin/env bash
# Builds the browser version into build-web/web (page, script, WebAssembly, data), installing
# what is missing first: the browser's libraries (scripts/web-deps.sh) and the native
# synthesiser, whose sounds the browser build carries.
#
#   bash scripts/web-build.sh      # prints the output folder on its last line
set -euo pipefail
cd "$(dirname "$0")/.."
# The machine is shared: at most 8 jobs unless told otherwise.
jobs="${WR_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
prefix="$(bash scripts/web-deps.sh | tail -n 1)"

# The sounds come from a native build's synthesiser; only that target is built here.
native="${WR_NATIVE_BUILD:-build}"
if [ ! -f "$native/build.ninja" ]; then
    bash scripts/deps.sh >&2
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$native" -j"$jobs" --target wr_sounds >&2
# Callers may name the native build by a relative or an absolute path.
native="$(cd "$native" && pwd)"

# The optimiser for the glue script, at the version tools/web/closure/package-lock.json pins
# (Debian's is far older than this emscripten expects).
closure_dir=tools/web/closure
command -v npm >/dev/null || bash scripts/deps.sh npm >&2
pinned="$(node -p "require('./$closure_dir/package-lock.json').packages['node_modules/google-closure-compiler'].version")"
have="$(cd "$closure_dir" && node -p "require('google-closure-compiler/package.json').version" 2>/dev/null || true)"
if [ "$pinned" != "$have" ]; then
    (cd "$closure_dir" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi
closure="$PWD/$closure_dir/node_modules/.bin/google-closure-compiler"

# -O2 needs node's acorn, which Debian keeps in /usr/share/nodejs.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Configured again when the libraries' prefix moved (a new version of scripts/web-deps.sh).
cached="$(sed -n 's/^WR_WEB_PREFIX:[A-Z]*=//p' build-web/CMakeCache.txt 2>/dev/null || true)"
cached_closure="$(sed -n 's/^WR_WEB_CLOSURE:[A-Z]*=//p' build-web/CMakeCache.txt 2>/dev/null || true)"
if [ ! -f build-web/build.ninja ] || [ "$cached" != "$prefix" ] || [ "$cached_closure" != "$closure" ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DWR_WEB_PREFIX="$prefix" -DWR_WEB_SOUNDS="$native/assets/sounds" \
        -DWR_WEB_CLOSURE="$closure" >&2
fi
cmake --build build-web -j"$jobs" >&2
echo "$PWD/build-web/web"

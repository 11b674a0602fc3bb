#!/usr/bin/env bash
# The browser libraries again, built for threads (-pthread, SDL's pthread back end instead of its
# thread-less one) into a cache of their own, for the minimal page that runs off the page's main
# thread (bench/web/build.sh --worker). Derived from scripts/web-deps.sh as it stands, so the two
# builds differ only in the threads; the shared cache is never touched.
#
#   bash bench/web/pthread-deps.sh      # prints the prefix on its last line
set -euo pipefail
cd "$(dirname "$0")/../.."
cache="${WR_WEB_PTHREAD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/whisker-rain/web-pthread}"
variant="$(mktemp)"
trap 'rm -f "$variant"' EXIT
sed -e 's@^cflags=(-O2 -DNDEBUG -w)$@cflags=(-O2 -DNDEBUG -w -pthread)@' \
    -e 's@ src/thread/generic$@ src/thread/pthread@' \
    -e 's@^cd "$(dirname "$0")/.."$@cd "$WR_REPO"@' \
    -e 's@^version=\(.*\)$@version=\1-pthread@' scripts/web-deps.sh >"$variant"
# A web-deps.sh whose lines moved on would build the thread-less libraries under this name.
for want in 'cflags=(-O2 -DNDEBUG -w -pthread)' ' src/thread/pthread$' '-pthread$' '^cd "$WR_REPO"$'; do
    grep -q -e "$want" "$variant" || {
        echo "bench/web/pthread-deps.sh: scripts/web-deps.sh changed; '$want' not made" >&2
        exit 1
    }
done
# The sources already fetched for the shared cache, copied rather than fetched again.
shared="${XDG_CACHE_HOME:-$HOME/.cache}/whisker-rain/web/src"
mkdir -p "$cache/src"
for d in "$shared"/*/; do
    [ -d "$d" ] && [ ! -e "$cache/src/$(basename "$d")" ] && cp -r "$d" "$cache/src/"
done
cp "$variant" "$cache/web-deps-pthread.sh"
WR_REPO="$(pwd)" WR_WEB_CACHE="$cache" bash "$cache/web-deps-pthread.sh"

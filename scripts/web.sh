#!/usr/bin/env bash
# Builds the browser version and serves it on this machine:
#
#   bash scripts/web.sh [--port N]
#
# Installs what is missing, builds, and prints the page's address on a line of its own once the
# page can be loaded. Stop it with Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000
while [ $# -gt 0 ]; do
    case "$1" in
        --port)
            [ $# -ge 2 ] || { echo "--port needs a number" >&2; exit 2; }
            port="$2"
            shift 2
            ;;
        --port=*)
            port="${1#--port=}"
            shift
            ;;
        -h | --help)
            sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "unknown option: $1" >&2
            exit 2
            ;;
    esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "--port needs a number from 1 to 65535, not '$port'" >&2
    exit 2
fi

out="$(bash scripts/web-build.sh | tail -n 1)"
# Debian's nginx with the brotli module, run as an ordinary process (tools/web/serve.sh).
bash scripts/deps.sh nginx libnginx-mod-http-brotli-static >&2
bash tools/web/serve.sh "$out" "$port" >&2 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT INT TERM
build="$(cat "$out/build-id")"
for _ in $(seq 1 100); do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "the server could not start on 127.0.0.1:$port (is the port in use?)" >&2
        exit 1
    fi
    if python3 - "$port" "$build" <<'PY' 2>/dev/null; then
import sys, urllib.request
base = f"http://127.0.0.1:{sys.argv[1]}/"
for name in ("", "sw.js", "manifest.webmanifest", "icon-192.png",
             *(f"b-{sys.argv[2]}/whisker-rain.{ext}" for ext in ("js", "wasm", "data"))):
    with urllib.request.urlopen(base + name, timeout=2) as r:
        if r.status != 200:
            sys.exit(1)
PY
        echo "http://127.0.0.1:$port/"
        wait "$server"
        exit $?
    fi
    sleep 0.1
done
echo "the server on 127.0.0.1:$port did not answer" >&2
exit 1

#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium at a phone's size with touch
# (web/test/browser-test.js), then as a phone meets the site served by nginx, offline and updated
# (web/test/phone-test.js), and keeps its stored settings through two tabs, reloads and cleared
# storage (web/test/storage-test.js). Screenshots go to build-web/shots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-test-deps.sh
out="$(bash scripts/web-build.sh | tail -n 1)"
cmp -s THIRD-PARTY "$out/THIRD-PARTY" || { echo "FAIL the browser build lacks THIRD-PARTY" >&2; exit 1; }
if ! command -v chromium >/dev/null; then
    echo "FAIL the browser test needs chromium on PATH and it is not there" >&2
    exit 1
fi
mkdir -p build-web/shots
node web/test/browser-test.js "$out" assets/sprites --shots build-web/shots
# Stored settings that two tabs, a reload right after a change, or a cleared store must not lose.
node web/test/storage-test.js "$out" --shots build-web/shots
# The phone's view of the site: nginx, offline play, an update, a throttled first visit.
node web/test/phone-test.js "$out" --shots build-web/shots

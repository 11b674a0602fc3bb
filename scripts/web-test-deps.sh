#!/usr/bin/env bash
# Installs what the browser test needs on top of the browser build's own tools: Debian's
# chromium, and playwright-core at the version web/test/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(chromium)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for tool in node npm; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}" >&2
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >&2
fi
pinned="$(node -p "require('./web/test/package-lock.json').packages['node_modules/playwright-core'].version")"
have="$(cd web/test && node -p "require('playwright-core/package.json').version" 2>/dev/null || true)"
if [ "$pinned" != "$have" ]; then
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

#!/usr/bin/env bash
# Installs what the browser test needs on top of the browser build's own tools: Debian's
# chromium and nginx, and playwright-core at the version web/test/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/.."
# nginx and its brotli module: the phone test serves the site as a host would.
pkgs=(chromium nginx libnginx-mod-http-brotli-static)
# node and npm come with the machine here; elsewhere Debian's packages serve.
command -v node >/dev/null || pkgs+=(nodejs)
command -v npm >/dev/null || pkgs+=(npm)
bash scripts/deps.sh "${pkgs[@]}" >&2
pinned="$(node -p "require('./web/test/package-lock.json').packages['node_modules/playwright-core'].version")"
have="$(cd web/test && node -p "require('playwright-core/package.json').version" 2>/dev/null || true)"
if [ "$pinned" != "$have" ]; then
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

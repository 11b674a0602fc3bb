#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Without a display (no
# DISPLAY or WAYLAND_DISPLAY) it says so and runs the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target whisker-rain
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): running the headless demo."
    echo "Screenshots of every screen without a display: ./build/whisker-rain --screenshot DIR"
    # The bot plays ten minutes of game time from a fresh preference file of its own (so it
    # starts with the tutorial and leaves the player's settings and records alone).
    demo="$(mktemp -d)"
    trap 'rm -rf "$demo"' EXIT
    ./build/whisker-rain --prefs "$demo/prefs.txt" --headless --autoplay --seed 1 --frames 36000 "$@"
    exit
fi
exec ./build/whisker-rain "$@"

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
    if ./build/whisker-rain --help | grep -q -- "--autoplay"; then
        exec ./build/whisker-rain --headless --autoplay --seed 1 --frames 6000 "$@"
    fi
    # This build has no autoplay bot yet: the real scene runs headless by itself for 600 frames.
    exec ./build/whisker-rain --headless --frames 600 "$@"
fi
exec ./build/whisker-rain "$@"

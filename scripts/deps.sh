#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
#   bash scripts/deps.sh              the build's and the tests' packages
#   bash scripts/deps.sh PACKAGE...   just these (the browser scripts name theirs)
set -euo pipefail
pkgs=(
    # build and test tools; clang-rt for the sanitizer pass under clang
    cmake ninja-build g++ clang clang-format pkg-config libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # libraries of the game
    libpugixml-dev libcurl4-openssl-dev
    # the table benchmark's reference reader (header only)
    libfccp-dev
    # the build's sound synthesiser
    libsndfile1-dev
    # the desktop backend, its fonts, and a display for its tests
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-nanum xvfb
    # the screenshot tour's PNG writer
    libpng-dev
    # the package: its icons drawn from the art, the Debian package's tools and checkers
    librsvg2-bin dpkg-dev lintian desktop-file-utils appstream
)
if [ $# -gt 0 ]; then
    pkgs=("$@")
fi
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

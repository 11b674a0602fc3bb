#!/usr/bin/env bash
# Gathers what the browser build carries into one folder, which the link packs as its data file:
# the SVG art, the tables and config, the synthesised sounds (the long music tracks as OGG
# Vorbis, which is a fraction of their WAV size; the short effects stay WAV) and a subset of the
# font holding only the characters the tables and captions use.
#
#   stage-assets.sh ASSETS_DIR SOUNDS_DIR FONT.ttf OUT_DIR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 ASSETS_DIR SOUNDS_DIR FONT.ttf OUT_DIR" >&2; exit 2; }
assets="$1" sounds="$2" font="$3" out="$4"
here="$(cd "$(dirname "$0")" && pwd)"
for need in "$assets/sprites" "$assets/Resources" "$sounds" "$font"; do
    [ -e "$need" ] || { echo "stage-assets: $need is missing" >&2; exit 1; }
done
rm -rf "$out.tmp"
mkdir -p "$out.tmp/sprites" "$out.tmp/sounds" "$out.tmp/fonts"
cp "$assets"/sprites/*.svg "$out.tmp/sprites/"
cp -r "$assets/Resources" "$out.tmp/"
shopt -s nullglob
wavs=("$sounds"/*.wav)
[ ${#wavs[@]} -gt 0 ] || { echo "stage-assets: no sounds in $sounds" >&2; exit 1; }
for wav in "${wavs[@]}"; do
    name="$(basename "$wav" .wav)"
    if [ "$(stat -c %s "$wav")" -gt 200000 ]; then
        oggenc --quiet -q 1 -o "$out.tmp/sounds/$name.ogg" "$wav"
    else
        cp "$wav" "$out.tmp/sounds/"
    fi
done
/usr/bin/python3 "$here/subset-font.py" "$font" "$out.tmp/fonts/NanumGothic.ttf" \
    "$assets"/Resources/Table/*.csv >/dev/null
rm -rf "$out"
mv "$out.tmp" "$out"

#!/usr/bin/env bash
# Gathers what the browser build carries into one folder, which the link packs as its data file:
# the SVG art, the tables and config, the synthesised sounds as OGG Vorbis (a fraction of their
# WAV size) and a subset of the font holding only the characters the tables and captions use.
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
# At a phone speaker's needs: the music at 16 kHz and Vorbis's lowest quality (about 16 kbit/s
# mono; the speaker passes little above 8 kHz), the short effects at their own rate and quality
# 0, which keeps their attacks. A third of the WAV's brotli size for the effects, half of the
# previous 22 kHz music.
for wav in "${wavs[@]}"; do
    name="$(basename "$wav" .wav)"
    if [ "$(stat -c %s "$wav")" -gt 200000 ]; then
        oggenc --quiet -q -1 --resample 16000 -o "$out.tmp/sounds/$name.ogg" "$wav"
    else
        oggenc --quiet -q 0 -o "$out.tmp/sounds/$name.ogg" "$wav"
    fi
done
/usr/bin/python3 "$here/subset-font.py" "$font" "$out.tmp/fonts/NanumGothic.ttf" \
    "$assets"/Resources/Table/*.csv >/dev/null
rm -rf "$out"
mv "$out.tmp" "$out"

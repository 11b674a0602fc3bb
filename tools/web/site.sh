#!/usr/bin/env bash
# Turns the linked browser build into a site a phone can install and play offline:
#  - the script, WebAssembly and data go into a folder named by their content hash (b-HASH/),
#    so a host may cache them for ever and a new build never mixes with an old one;
#  - the page, the service worker (which keeps that one build for offline play) and the web app
#    manifest name that folder; icons at 192 and 512 px are drawn from the game's own cat;
#  - every text and binary file also gets a brotli and a gzip copy beside it, for hosts that
#    serve precompressed files.
# The plain whisker-rain.{js,wasm,data} stay where the link wrote them.
#
#   site.sh WEB_SRC_DIR SPRITES_DIR OUT_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 WEB_SRC_DIR SPRITES_DIR OUT_DIR" >&2; exit 2; }
src="$1" sprites="$2" out="$3"
for need in "$src/index.html" "$src/sw.js" "$src/manifest.webmanifest" "$sprites/cat_idle_0.svg" \
    "$out/whisker-rain.js" "$out/whisker-rain.wasm" "$out/whisker-rain.data"; do
    [ -e "$need" ] || { echo "site: $need is missing" >&2; exit 1; }
done
for tool in rsvg-convert gzip brotli; do
    command -v "$tool" >/dev/null || { echo "site: $tool is not installed" >&2; exit 1; }
done

build="$(cat "$out/whisker-rain.js" "$out/whisker-rain.wasm" "$out/whisker-rain.data" |
    sha256sum | cut -c1-12)"
rm -rf "$out"/b-* "$out/.site.tmp"
mkdir -p "$out/.site.tmp/b-$build"
tmp="$out/.site.tmp"
for f in whisker-rain.js whisker-rain.wasm whisker-rain.data; do
    ln -f "$out/$f" "$tmp/b-$build/$f" 2>/dev/null || cp "$out/$f" "$tmp/b-$build/$f"
done

# The icon: the idle cat on the sky's blue, full bleed so a launcher may round or cut it.
rsvg-convert -w 360 -h 360 "$sprites/cat_idle_0.svg" -o "$tmp/cat.png"
{
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
    printf '<rect width="512" height="512" fill="#4fb8ea"/>'
    printf '<ellipse cx="256" cy="430" rx="190" ry="46" fill="#7cc36a"/>'
    printf '<image x="76" y="70" width="360" height="360" href="data:image/png;base64,'
    base64 -w0 "$tmp/cat.png"
    printf '"/></svg>'
} > "$tmp/icon.svg"
for size in 32 192 512; do
    rsvg-convert -w "$size" -h "$size" "$tmp/icon.svg" -o "$tmp/icon-$size.png"
done

# Bytes the page will receive, for its progress bar (after any transfer compression).
js_bytes="$(stat -c %s "$out/whisker-rain.js")"
wasm_bytes="$(stat -c %s "$out/whisker-rain.wasm")"
data_bytes="$(stat -c %s "$out/whisker-rain.data")"
sed -e "s/__WR_BUILD__/$build/g" -e "s/__WR_JS_BYTES__/$js_bytes/g" \
    -e "s/__WR_WASM_BYTES__/$wasm_bytes/g" -e "s/__WR_DATA_BYTES__/$data_bytes/g" \
    "$src/index.html" > "$tmp/index.html"
sed -e "s/__WR_BUILD__/$build/g" "$src/sw.js" > "$tmp/sw.js"
cp "$src/manifest.webmanifest" "$tmp/manifest.webmanifest"
rm -f "$tmp/cat.png" "$tmp/icon.svg"

# Precompressed copies; PNGs are compressed already.
while IFS= read -r -d '' f; do
    gzip -9 -n -k -f "$f"
    brotli -q 11 -k -f "$f"
done < <(find "$tmp" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' \
    -o -name '*.webmanifest' \) -print0)

mv "$tmp/b-$build" "$out/"
for f in "$tmp"/*; do
    mv -f "$f" "$out/"
done
rmdir "$tmp"
echo "$build" > "$out/build-id"

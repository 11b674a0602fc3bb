#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a scratch root and
# plays the installed game from there, from another working directory and without --assets, so
# that it has to find its assets through its own location. Checks the package's files and
# dependencies, its menu entry, icons and metainfo, and lintian; then `cmake --install` into a
# home folder's prefix and plays that copy the same way.
#   bash scripts/package-test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/wr-package-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: FAILED: $*" >&2; exit 1; }

# Its own output folder: two builds packaging at once never share a staging tree.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/whisker-rain_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $scratch/out"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for dep in fonts-nanum libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 \
    libpugixml1v5 libcurl4; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

root="$scratch/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
for f in usr/games/whisker-rain usr/share/whisker-rain/Resources/Config.xml \
    usr/share/whisker-rain/sprites/cat_idle_0.svg usr/share/whisker-rain/THIRD-PARTY \
    usr/share/doc/whisker-rain/THIRD-PARTY usr/share/doc/whisker-rain/copyright \
    usr/share/doc/whisker-rain/changelog.gz usr/share/man/man6/whisker-rain.6.gz \
    usr/share/applications/whisker-rain.desktop usr/lib/games/whisker-rain/whisker-rain-sdl.so \
    usr/lib/games/whisker-rain/whisker-rain-curl.so; do
    [ -s "$root/$f" ] || fail "missing $f"
done
# The sounds are the build's own: the package has every one the build synthesised.
sounds=$(find "$build/assets/sounds" -name '*.wav' | wc -l)
packed=$(find "$share/whisker-rain/sounds" -name '*.wav' | wc -l)
[ "$sounds" -gt 0 ] && [ "$packed" -eq "$sounds" ] || fail "$packed of $sounds sounds packed"

# The menu entry's icon exists at every size, as a PNG of that size.
icon="$(sed -n 's/^Icon=//p' "$share/applications/whisker-rain.desktop")"
for size in 48 64 128 256 512; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no $size px icon $icon"
    got="$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")"
    [ "$got" = "${size}x${size}" ] || fail "the $size px icon is $got"
done

desktop-file-validate "$share/applications/whisker-rain.desktop" || fail "desktop entry"
metainfo=("$share"/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[0]}" || fail "metainfo"
grep -q '<launchable type="desktop-id">whisker-rain.desktop</launchable>' "${metainfo[0]}" ||
    fail "the metainfo does not name the menu entry"

lintian --fail-on error "$deb" 2>&1 | grep -v '^running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports an error"
# Private modules are no public libraries: nothing runs ldconfig for them.
[ -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post(inst|rm)$')" ] ||
    fail "the package has maintainer scripts"

# The installed game, run from elsewhere: its version, then 60 frames on its own assets.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
game="$root/usr/games/whisker-rain"
version="$("$game" --version)"
echo "$version"
[[ "$version" =~ ^whisker-rain\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
[ "$version" = "whisker-rain $(dpkg-deb -f "$deb" Version)" ] || fail "version differs from the package's"
"$game" --prefs "$scratch/prefs.txt" --headless --frames 60 >"$scratch/run.log" 2>&1 ||
    { cat "$scratch/run.log"; fail "the headless run"; }
cat "$scratch/run.log"
grep -qxF "[info] assets folder: $share/whisker-rain" "$scratch/run.log" ||
    fail "the game did not take its assets from $share/whisker-rain"
grep -qx 'frames 60' "$scratch/run.log" || fail "the run did not play 60 frames"
# A window (off screen: no display here) needs the window module, found from /usr/games. The
# display libraries keep allocations they never free, so a sanitizer build's leak check is off
# for it, as for the window's own tests.
window() {
    ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$1" \
        --prefs "$scratch/prefs.txt" --frames 3 \
        >"$2" 2>&1 || { cat "$2"; fail "the window run of $1"; }
    grep -q '^\[info\] Renderer: ' "$2" || { cat "$2"; fail "$1 drew no window"; }
}
window "$game" "$scratch/window.log"

# The same rules into a home folder's prefix: the binary in bin/, found from there as well.
prefix="$scratch/home/.local"
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/whisker-rain" --prefs "$scratch/prefs.txt" --headless --frames 60 \
    >"$scratch/home.log" 2>&1 || { cat "$scratch/home.log"; fail "the run from $prefix"; }
grep -qxF "[info] assets folder: $prefix/share/whisker-rain" "$scratch/home.log" ||
    { cat "$scratch/home.log"; fail "the game under $prefix did not take its own assets"; }
[ -f "$prefix/share/applications/whisker-rain.desktop" ] || fail "no menu entry under $prefix"
window "$prefix/bin/whisker-rain" "$scratch/home-window.log"
echo "package test: passed"

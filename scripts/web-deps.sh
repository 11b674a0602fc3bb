#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype and pugixml for the browser as static libraries in
# one prefix, from Debian's source packages (emscripten's own ports would download their sources,
# which this machine cannot). The prefix is cached outside the clone; a finished prefix is reused.
#
#   bash scripts/web-deps.sh            # prints the prefix on its last line
#
# apt runs with a private sources list and state folder derived from the machine's own Debian
# sources, so the system's apt configuration is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${WR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/whisker-rain/web}"
# Versioned: a change of what goes into the libraries builds a new prefix beside the old one, so
# a build still linking against the old prefix is never pulled from under.
version=v5
prefix="$cache/prefix-$version"
# node-acorn: the -O2 optimiser; vorbis-tools: the OGG music; librsvg2-bin: the app icons;
# brotli: the precompressed copies a host serves
bash scripts/deps.sh emscripten python3-fonttools dpkg-dev node-acorn vorbis-tools librsvg2-bin \
    brotli >&2

stamp="$prefix/.complete"
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# The machine is shared: at most 8 jobs unless told otherwise.
jobs="${WR_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
apt_dir="$cache/apt"
src_dir="$cache/src"
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,state,parts} "$src_dir"
touch "$apt_dir/state/status"

# deb-src entries for the same Debian archives the machine installs from (deb822 and one-line).
parts="$apt_dir/parts"
rm -f "$parts"/*
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q "debian" "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "$parts/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$parts/plain.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$parts"
    -o "Dir::State=$apt_dir/state" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::State::status=$apt_dir/state/status" -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update >&2

fetch() {  # source package -> unpacked folder (echoed)
    local pkg="$1" dir
    dir=$(find "$src_dir" -maxdepth 1 -type d -name "${2}-[0-9]*" | head -n 1)
    if [ -z "$dir" ]; then
        (cd "$src_dir" && apt-get "${apt_opts[@]}" -qq source "$pkg" >&2)
        dir=$(find "$src_dir" -maxdepth 1 -type d -name "${2}-[0-9]*" | head -n 1)
    fi
    echo "$dir"
}
sdl=$(fetch libsdl2 libsdl2)
img=$(fetch libsdl2-image libsdl2-image)
mix=$(fetch libsdl2-mixer libsdl2-mixer)
ttf=$(fetch libsdl2-ttf libsdl2-ttf)
ft=$(fetch freetype freetype)
pugi=$(fetch pugixml pugixml)

rm -rf "$prefix"
mkdir -p "$prefix/include/SDL2" "$prefix/lib" "$cache/obj-$version"
cflags=(-O2 -DNDEBUG -w)

# Compiles every .c given (in parallel) into one folder of objects, then one archive.
build_archive() {
    local name="$1"; shift
    local obj="$cache/obj-$version/$name"
    rm -rf "$obj"; mkdir -p "$obj"
    local i=0
    for c in "$@"; do
        i=$((i + 1))
        echo "$c $obj/$i.o"
    done | WR_FLAGS="${EXTRA_FLAGS[*]}" xargs -P "$jobs" -n 2 sh -c 'emcc $WR_FLAGS -c "$0" -o "$1"' >&2 ||
        return 1
    rm -f "$prefix/lib/lib$name.a"  # emar keeps old members of an existing archive
    emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

# --- SDL2: the emscripten video and audio drivers and the GLES2 renderer only. No software
# renderer, no YUV, no optimised blitters and RLE (SDL_LEAN_AND_MEAN): the game draws with the
# GLES2 renderer, whose textures take the fonts' and the art's pixel formats as they come, so
# what surfaces are still blitted (the lines of a wrapped text, a copy of the same format) take
# SDL's plain copy, and anything else its generic converter at load time. No dummy, offscreen or
# disk drivers: the browser always has a canvas and the page's audio.
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
sed -E 's@^#define (SDL_AUDIO_DRIVER_(DISK|DUMMY)) 1@/* \1 off */@' \
    "$sdl/include/SDL_config_emscripten.h" > "$prefix/include/SDL2/SDL_config.h"
sdl_dirs=(src src/atomic src/audio src/audio/emscripten src/cpuinfo src/dynapi src/events
    src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/joystick
    src/joystick/emscripten src/joystick/virtual src/libm src/loadso/dlopen src/locale
    src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten src/render
    src/render/opengles2 src/sensor src/sensor/dummy src/stdlib src/thread src/thread/generic
    src/timer src/timer/unix src/video src/video/emscripten src/main/dummy)
sdl_src=()
for d in "${sdl_dirs[@]}"; do
    for c in "$sdl/$d"/*.c; do
        [ -f "$c" ] && sdl_src+=("$c")
    done
done
EXTRA_FLAGS=("${cflags[@]}" -I"$prefix/include/SDL2" -I"$sdl/include" -I"$sdl/src"
    -DSDL_LEAN_AND_MEAN=1 -DSDL_JOYSTICK_VIRTUAL=1 -DUSING_GENERATED_CONFIG_H)
build_archive SDL2 "${sdl_src[@]}"

# --- freetype: only what one TrueType font needs (the TrueType driver, its tables, the
# auto-hinter for an unhinted font, the grey and mono renderers); no Type 1, CFF, bitmap-font,
# SDF or SVG modules, no zlib, png, bzip2, brotli or HarfBuzz. The other drivers were a sixth
# of the page's compressed code.
ft_src=(base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbbox.c base/ftglyph.c
    base/ftbitmap.c base/ftmm.c base/ftsynth.c base/fttype1.c base/ftfstype.c base/ftgasp.c
    base/ftstroke.c truetype/truetype.c sfnt/sfnt.c autofit/autofit.c raster/raster.c
    smooth/smooth.c psnames/psnames.c)
ft_paths=()
for c in "${ft_src[@]}"; do ft_paths+=("$ft/src/$c"); done
mkdir -p "$prefix/include/freetype2"
cp -r "$ft/include/"* "$prefix/include/freetype2/"
# Debian's options link the system's zlib, libpng, bzip2, brotli and HarfBuzz: none of them here.
sed -i -E 's@^#define (FT_CONFIG_OPTION_(USE_ZLIB|SYSTEM_ZLIB|USE_PNG|USE_BZIP2|USE_HARFBUZZ|USE_BROTLI))@/* \1 off */@' \
    "$prefix/include/freetype2/freetype/config/ftoption.h"
# The module list ftinit.c registers: the same set as the sources above.
cat > "$prefix/include/freetype2/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
EXTRA_FLAGS=("${cflags[@]}" -DFT2_BUILD_LIBRARY -I"$prefix/include/freetype2")
build_archive freetype "${ft_paths[@]}"

# --- SDL2_image: built-in stb_image (PNG) and nanosvg (SVG).
cp "$img/SDL_image.h" "$prefix/include/SDL2/"
EXTRA_FLAGS=("${cflags[@]}" -I"$prefix/include/SDL2" -I"$img" -DLOAD_PNG -DUSE_STBIMAGE
    -DLOAD_SVG -DLOAD_BMP)
# Every loader file: the ones without their LOAD_ flag compile to "not this format".
build_archive SDL2_image "$img"/IMG*.c

# --- SDL2_mixer: its own WAV loader and stb_vorbis for OGG.
cp "$mix/include/SDL_mixer.h" "$prefix/include/SDL2/"
EXTRA_FLAGS=("${cflags[@]}" -I"$prefix/include/SDL2" -I"$mix/include" -I"$mix/src"
    -I"$mix/src/codecs" -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB)
mix_src=("$mix"/src/*.c "$mix"/src/codecs/music_wav.c "$mix"/src/codecs/music_ogg_stb.c
    "$mix"/src/codecs/load_aiff.c "$mix"/src/codecs/load_voc.c "$mix"/src/codecs/mp3utils.c)
build_archive SDL2_mixer "${mix_src[@]}"

# --- SDL2_ttf over that freetype, without HarfBuzz (precomposed Hangul needs no shaping).
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
EXTRA_FLAGS=("${cflags[@]}" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2"
    -DTTF_USE_HARFBUZZ=0)
build_archive SDL2_ttf "$ttf/SDL_ttf.c"

# --- pugixml, which the game's data code reads its config file with.
cp "$pugi"/src/pugixml.hpp "$pugi"/src/pugiconfig.hpp "$prefix/include/"
EXTRA_FLAGS=(-O2 -DNDEBUG -w -std=c++17)
obj="$cache/obj-$version/pugixml"
rm -rf "$obj"; mkdir -p "$obj"
em++ "${EXTRA_FLAGS[@]}" -c "$pugi/src/pugixml.cpp" -o "$obj/pugixml.o" >&2
rm -f "$prefix/lib/libpugixml.a"
emar rcs "$prefix/lib/libpugixml.a" "$obj/pugixml.o"

touch "$stamp"
echo "$prefix"

#!/usr/bin/env python3
"""Where the bytes of a WebAssembly file are: its sections, and its functions by size, by name
when the file carries a name section (link with --profiling-funcs for one).

    wasm-sizes.py FILE.wasm [--top N]
"""
import argparse
import collections
import subprocess
import sys

SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory",
            6: "global", 7: "export", 8: "start", 9: "element", 10: "code", 11: "data",
            12: "datacount"}


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def parse(data):
    if data[:4] != b"\0asm":
        sys.exit("not a WebAssembly file")
    at = 8
    sections, bodies, names, imported = [], [], {}, 0
    while at < len(data):
        kind = data[at]
        size, start = leb(data, at + 1)
        end = start + size
        label = SECTIONS.get(kind, str(kind))
        if kind == 0:
            length, p = leb(data, start)
            custom = data[p:p + length].decode("utf-8", "replace")
            label = "custom:" + custom
            if custom == "name":
                p += length
                while p < end:
                    sub, p = leb(data, p)
                    sub_size, p = leb(data, p)
                    if sub == 1:
                        q = p
                        count, q = leb(data, q)
                        for _ in range(count):
                            index, q = leb(data, q)
                            n, q = leb(data, q)
                            names[index] = data[q:q + n].decode("utf-8", "replace")
                            q += n
                    p += sub_size
        elif kind == 2:
            p = start
            count, p = leb(data, p)
            for _ in range(count):
                for _ in range(2):
                    n, p = leb(data, p)
                    p += n
                what = data[p]
                p += 1
                if what == 0:
                    _, p = leb(data, p)
                    imported += 1
                elif what == 1:
                    p += 1
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif what == 2:
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif what == 3:
                    p += 2
        elif kind == 10:
            p = start
            count, p = leb(data, p)
            for i in range(count):
                body, q = leb(data, p)
                bodies.append((imported + i, q + body - p))
                p = q + body
        sections.append((label, end - at))
        at = end
    return sections, bodies, names


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                             check=True).stdout.splitlines()
        return out if len(out) == len(names) else names
    except (OSError, subprocess.CalledProcessError):
        return names


def group(name):
    """A rough owner of a function: the library or the game's class."""
    for prefix, owner in (("SDL_", "SDL"), ("SW_", "SDL"), ("GLES2_", "SDL"), ("Blit", "SDL"),
                          ("Emscripten_", "SDL"), ("TT_", "freetype"), ("cf2_", "freetype"),
                          ("gray_", "freetype"), ("ps_", "freetype"), ("t1_", "freetype"), ("TTF_", "SDL_ttf"), ("IMG_", "SDL_image"),
                          ("Mix_", "SDL_mixer"), ("FT_", "freetype"), ("ft_", "freetype"),
                          ("tt_", "freetype"), ("af_", "freetype"), ("cff_", "freetype"),
                          ("png_", "libpng"), ("inflate", "zlib"), ("deflate", "zlib"),
                          ("stb_vorbis", "stb_vorbis"), ("vorbis", "vorbis"), ("ogg", "ogg"),
                          ("nsvg", "nanosvg"), ("pugi::", "pugixml"), ("wr::", "engine (wr::)"),
                          ("std::", "C++ library"), ("__", "C runtime"), ("dlmalloc", "C runtime"),
                          ("emscripten", "emscripten")):
        if name.startswith(prefix):
            return owner
    if "::" in name:
        return "game: " + name.split("::")[0].split("<")[0]
    return "other C"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wasm")
    parser.add_argument("--top", type=int, default=25)
    args = parser.parse_args()
    data = open(args.wasm, "rb").read()
    sections, bodies, names = parse(data)
    print(f"{len(data)} bytes")
    for label, size in sorted(sections, key=lambda s: -s[1]):
        print(f"  section {label:24} {size:9}")
    raw = [names.get(i, f"func{i}") for i, _ in bodies]
    pretty = demangle(raw)
    by_group = collections.Counter()
    for (i, size), name in zip(bodies, pretty):
        by_group[group(name)] += size
    print("code by owner:")
    for owner, size in by_group.most_common():
        print(f"  {size:9}  {owner}")
    print(f"largest {args.top} functions:")
    for (i, size), name in sorted(zip(bodies, pretty), key=lambda b: -b[0][1])[:args.top]:
        print(f"  {size:9}  {name[:110]}")


if __name__ == "__main__":
    main()

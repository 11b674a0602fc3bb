#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A frame's draw list as plain data, written by the window benchmark from the game's render list
// and read by the plain SDL2 program, so that both draw exactly the same things. One item a line,
// tab-separated; the first line is the screen size and the world clip.
struct DrawItem {
    bool text = false;
    bool world = false;  // cut to the world's view (the list's clip)
    std::string sprite;
    float x = 0, y = 0, w = 0, h = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float rotation = 0;
    int flipX = 0, flipY = 0;
    float fontPixels = 0;
    int wrap = 0;
    int align = 0;   // 0 left, 1 centre, 2 right
    int valign = 1;  // 0 top, 1 centre, 2 bottom
    std::string content;
};

struct DrawList {
    int width = 0, height = 0;
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    std::vector<DrawItem> items;
};

inline bool WriteDrawList(const DrawList& list, const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "%d\t%d\t%g\t%g\t%g\t%g\n", list.width, list.height, list.clipX, list.clipY,
                 list.clipW, list.clipH);
    for (const DrawItem& i : list.items) {
        std::string content = i.content;
        for (char& c : content) {
            if (c == '\n') {
                c = '\x1f';  // kept on one line; read back as a line feed
            }
        }
        std::fprintf(
            out, "%d\t%d\t%s\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%d\t%d\t%g\t%d\t%d\t%d\t|%s\n",
            i.text ? 1 : 0, i.world ? 1 : 0, i.sprite.empty() ? "-" : i.sprite.c_str(), i.x, i.y,
            i.w, i.h, i.r, i.g, i.b, i.a, i.rotation, i.flipX, i.flipY, i.fontPixels, i.wrap,
            i.align, i.valign, content.c_str());
    }
    return std::fclose(out) == 0;
}

inline bool ReadDrawList(const char* path, DrawList& list) {
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) {
        return false;
    }
    bool ok = std::fscanf(in, "%d\t%d\t%g\t%g\t%g\t%g\n", &list.width, &list.height, &list.clipX,
                          &list.clipY, &list.clipW, &list.clipH) == 6;
    char sprite[512];
    while (ok) {
        DrawItem i;
        int text = 0;
        int world = 0;
        const int got = std::fscanf(
            in, "%d\t%d\t%511s\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t%d\t%d\t%g\t%d\t%d\t%d\t",
            &text, &world, sprite, &i.x, &i.y, &i.w, &i.h, &i.r, &i.g, &i.b, &i.a, &i.rotation,
            &i.flipX, &i.flipY, &i.fontPixels, &i.wrap, &i.align, &i.valign);
        if (got != 18) {
            break;
        }
        i.text = text != 0;
        i.world = world != 0;
        i.sprite = sprite[0] == '-' && sprite[1] == '\0' ? "" : sprite;
        // The text starts after a bar, so that an empty one still ends its own line.
        if (std::fgetc(in) != '|') {
            break;
        }
        for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
            i.content += c == '\x1f' ? '\n' : static_cast<char>(c);
        }
        list.items.push_back(std::move(i));
    }
    std::fclose(in);
    return ok;
}

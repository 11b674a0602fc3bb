#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace wr {
class RenderList;
}

// Runs the real scene without a window for a number of frames and prints where it ended, or
// with `dumpRender` what the last frame drew.
struct HeadlessRunOptions {
    std::filesystem::path prefsPath;
    std::filesystem::path assetsDir;
    int frames = 600;
    std::uint64_t seed = 1;
    bool dumpRender = false;
    int screenWidth = 1280;
    int screenHeight = 720;
};

int RunHeadless(const HeadlessRunOptions& options);

// One line per item, tab-separated: kind, object name, sorting layer, order, x, y, width,
// height (screen pixels, origin at the top left) and the text (empty for a sprite). Tabs,
// line breaks and backslashes inside names and texts are written as \t, \n and \\ so that
// every item stays one line of the same columns.
void PrintRenderList(const wr::RenderList& list, std::FILE* to);

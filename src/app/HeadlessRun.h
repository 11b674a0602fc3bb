#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

// Pixels of the screen edges that a notch or a system bar covers.
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// "L,T,R,B": four numbers of pixels, none negative; nothing for anything else.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text);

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
    SafeAreaInsets safeArea;
};

// Returns 0, or 1 (after saying why) when start-up never left table loading.
int RunHeadless(const HeadlessRunOptions& options);

// One line per item, tab-separated: kind, object name, sorting layer, order, x, y, width,
// height (screen pixels, origin at the top left) and the text (empty for a sprite). Tabs,
// line breaks and backslashes inside names and texts are written as \t, \n and \\ so that
// every item stays one line of the same columns.
void PrintRenderList(const wr::RenderList& list, std::FILE* to);

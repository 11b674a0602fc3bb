#pragma once

#include <cstdio>

#include "app/RunOptions.h"

namespace wr {
class RenderList;
}

// Runs the real scene without a window for a number of frames and prints where it ended, or
// with `dumpRender` what the last frame drew.
// Returns 0, or 1 (after saying why) when start-up never left table loading.
int RunHeadless(const RunOptions& options);

// One line per item, tab-separated: kind, object name, sorting layer, order, x, y, width,
// height (screen pixels, origin at the top left) and the text (empty for a sprite). Tabs,
// line breaks and backslashes inside names and texts are written as \t, \n and \\ so that
// every item stays one line of the same columns.
void PrintRenderList(const wr::RenderList& list, std::FILE* to);

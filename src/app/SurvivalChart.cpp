/*
 * Draws survival curves into a memory surface and saves it as a PNG. WritePng first finds the
 * longest curve, which sets the horizontal scale, then paints in layers: background, grid and
 * ticks, axis, curves with their markers, and legend. Later layers cover earlier ones, so the
 * order of the drawing calls matters. Lines, markers and swatches all come down to filled
 * rectangles.
 */
#include "app/SurvivalChart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Margins in pixels around the plot; they leave it 850 by 430 of the 960 by 540 picture.
constexpr int kLeft = 80;
constexpr int kRight = 30;
constexpr int kTop = 50;
constexpr int kBottom = 60;

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kCurveColours[] = {{40, 110, 220}, {220, 90, 40}, {40, 160, 80}, {150, 60, 170}};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Colour c) {
    const SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// A line of the given thickness, drawn as squares along it.
void Line(SDL_Surface* s, float x0, float y0, float x1, float y1, int thick, Colour c) {
    // One step per pixel of the longer axis leaves no gaps: (0, 0) to (10, 4) takes 11 squares. At
    // least one step is kept so that t does not divide by zero when both ends coincide.
    const float length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(length));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)) - thick / 2;
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t)) - thick / 2;
        Fill(s, x, y, thick, thick, c);
    }
}

// Text with its top left (or, with `right`, its top right) at x, y.
void Text(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y, bool right = false,
          bool centre = false) {
    if (font == nullptr || text.empty()) {
        return;
    }
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{30, 30, 30, 255});
    if (t == nullptr) {
        return;
    }
    // The width is known only after rendering, so alignment is settled here; `right` wins if
    // `centre` is set too.
    SDL_Rect at{right ? x - t->w : (centre ? x - t->w / 2 : x), y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, s, &at);
    SDL_FreeSurface(t);
}

}  // namespace

bool SurvivalChart::WritePng(const std::filesystem::path& file, const std::vector<Curve>& curves,
                             const std::filesystem::path& fontFile, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // SDL_ttf is started only if it is not running yet. If that or opening the font fails, font
    // stays null and Text draws nothing.
    const bool ttf = TTF_WasInit() > 0 || TTF_Init() == 0;
    TTF_Font* font = ttf ? TTF_OpenFont(fontFile.string().c_str(), 16) : nullptr;

    // A new surface is all zeros and so transparent; SDL_MapRGB gives full alpha, which makes this
    // background opaque.
    Fill(s, 0, 0, kWidth, kHeight, {255, 255, 255});
    // Starts at one so that no curves, or only empty ones, still give an axis with stage 1.
    std::size_t stages = 1;
    for (const Curve& c : curves) {
        stages = std::max(stages, c.share.size());
    }
    const float plotW = static_cast<float>(kWidth - kLeft - kRight);
    const float plotH = static_cast<float>(kHeight - kTop - kBottom);
    // With 11 stages, stage 1 falls at x 80, stage 2 at 165 and stage 11 at 930. With one stage
    // the divisor is held at 1 instead of 0.
    auto px = [&](float stage) {
        return static_cast<float>(kLeft) +
               plotW * (stage - 1.0f) / std::max(1.0f, static_cast<float>(stages) - 1.0f);
    };
    // Pixel rows grow downwards, so the share is flipped: 1 lies at y 50, 0.5 at 265 and 0 at 480.
    auto py = [&](float share) { return static_cast<float>(kTop) + plotH * (1.0f - share); };

    // Grid and axes: every 10 % up, every 5 stages across.
    for (int p = 0; p <= 10; ++p) {
        const float y = py(static_cast<float>(p) / 10.0f);
        Line(s, static_cast<float>(kLeft), y, static_cast<float>(kWidth - kRight), y, 1,
             p == 0 ? Colour{30, 30, 30} : Colour{225, 225, 225});
        if (p % 2 == 0) {
            Text(s, font, std::to_string(p * 10) + " %", kLeft - 8, static_cast<int>(y) - 9, true);
        }
    }
    for (std::size_t stage = 1; stage <= stages; ++stage) {
        const float x = px(static_cast<float>(stage));
        const bool labelled = stage == 1 || stage % 5 == 0;
        Line(s, x, py(0.0f), x, py(0.0f) + (labelled ? 8.0f : 4.0f), 1, {30, 30, 30});
        if (labelled) {
            Line(s, x, py(1.0f), x, py(0.0f), 1, {235, 235, 235});
            Text(s, font, std::to_string(stage), static_cast<int>(x),
                 static_cast<int>(py(0.0f)) + 10, false, true);
        }
    }
    // Drawn after the loop because the pale grid line of stage 1 has the same x and would cover
    // it.
    Line(s, static_cast<float>(kLeft), py(0.0f), static_cast<float>(kLeft), py(1.0f), 1,
         {30, 30, 30});
    Text(s, font, "stage", kLeft + static_cast<int>(plotW) / 2, kHeight - 26, false, true);
    Text(s, font, "runs without a game over", kLeft, 16);

    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Colour c = kCurveColours[i % std::size(kCurveColours)];
        const std::vector<float>& share = curves[i].share;
        // Written as k + 1 < size because size - 1 would wrap round for an empty curve.
        for (std::size_t k = 0; k + 1 < share.size(); ++k) {
            Line(s, px(static_cast<float>(k + 1)), py(share[k]), px(static_cast<float>(k + 2)),
                 py(share[k + 1]), 3, c);
        }
        // The markers also make a curve of a single stage visible, as it has no segment to draw.
        for (std::size_t k = 0; k < share.size(); ++k) {
            Fill(s, static_cast<int>(px(static_cast<float>(k + 1))) - 3,
                 static_cast<int>(py(share[k])) - 3, 7, 7, c);
        }
        // The legend, top right.
        const int ly = kTop + 12 + static_cast<int>(i) * 24;
        Fill(s, kWidth - kRight - 150, ly + 4, 30, 10, c);
        Text(s, font, curves[i].label, kWidth - kRight - 110, ly);
    }

    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    const bool saved = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!saved) {
        error = SDL_GetError();
    }
    SDL_FreeSurface(s);
    return saved;
}

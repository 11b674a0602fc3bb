/*
 * Drives the engine from a loop timed by SDL's performance counter, with a callback that can stop
 * it after any frame.
 */
#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"

namespace wr {

int SdlHost::Run(Engine& engine, SdlBackend& backend, const AfterFrame& afterFrame) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!engine.QuitRequested()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so the previous pass's sleep counts towards this step.
        const double delta = static_cast<double>(start - previous) / frequency;
        previous = start;
        engine.RunFrame(frames == 0 ? 0.0 : delta);
        ++frames;
        if (afterFrame && !afterFrame(frames)) {
            break;
        }
        // In the background nothing needs drawing often; in front, vsync paces us, or the cap.
        const int rate = std::max(1, engine.GetTime().targetFrameRate);
        const bool capped = !backend.VsyncActive() || backend.InBackground();
        if (capped) {
            // At a rate of 60 the budget is about 16.7 ms, so a frame that took 5 ms sleeps 11 ms,
            // the cast dropping the fraction.
            const double budget = backend.InBackground() ? 0.1 : 1.0 / rate;
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            // An overrun would make the difference negative, which must not reach the unsigned
            // cast.
            if (spent < budget) {
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }
    return frames;
}

}  // namespace wr

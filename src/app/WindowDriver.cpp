/*
 * Drives a running game from a script by queuing made-up SDL events and stepping frames. A queued
 * event does nothing until it is read, so a push needs a step after it before its effect can be
 * checked. Widgets are named by slash-separated object paths, resolved by one lookup that the
 * click and visibility calls share. The engine and the backend are held by reference and must
 * outlive the driver.
 */
#include "app/WindowDriver.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/RectTransform.h"

void WindowDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_.RunFrame(1.0 / 60.0);
    }
}

// The condition is tested before each frame, so one that already holds costs none, and again at
// the end, so asking it twice in a row must not change its answer.
bool WindowDriver::StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
        Step();
    }
    return done();
}

void WindowDriver::PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void WindowDriver::PushMouse(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(backend_.Window());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void WindowDriver::PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(backend_.Window());
    SDL_PushEvent(&event);
}

wr::SceneObject* WindowDriver::Find(std::string_view path) const {
    wr::SceneObject* at = nullptr;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, end - begin);
        wr::SceneObject* next = nullptr;
        // The first name is looked up in the whole scene, each later one only among the direct
        // children of the object before it, where the first match wins.
        if (at == nullptr) {
            next = engine_.GetScene().FindByName(part, true);
        } else {
            for (wr::SceneObject* child : at->Children()) {
                if (child->Name() == part) {
                    next = child;
                    break;
                }
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        // For "MainMenu/StartButton" the parts end at 8 and 20; begin then becomes 21, past the
        // size of 20, and the loop ends.
        begin = end + 1;
    }
    return at;
}

bool WindowDriver::Showing(std::string_view path) const {
    const wr::SceneObject* widget = Find(path);
    return widget != nullptr && widget->ActiveInHierarchy();
}

bool WindowDriver::ClickOn(std::string_view path) {
    wr::SceneObject* widget = Find(path);
    auto* rect = widget != nullptr ? widget->GetComponent<wr::RectTransform>() : nullptr;
    if (rect == nullptr || !widget->ActiveInHierarchy()) {
        return false;
    }
    // Screen rectangles have their origin at the bottom left and count pixels; the window's
    // points start at the top left (and are fewer on a high-DPI display).
    const wr::Vec2 middle = rect->ScreenRect().Center();
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(backend_.Window(), &pointsWide, &pointsHigh);
    const wr::Screen& screen = engine_.GetScreen();
    // With 2000 by 1200 pixels shown in 1000 points the scale is 0.5, so a middle of (500, 900) is
    // clicked at (250, 150).
    const float scale =
        screen.width > 0 ? static_cast<float>(pointsWide) / static_cast<float>(screen.width) : 1.0f;
    ClickAt(static_cast<int>(middle.x * scale),
            static_cast<int>((static_cast<float>(screen.height) - middle.y) * scale));
    return true;
}

void WindowDriver::ClickAt(int x, int y) {
    PushMouse(x, y, true);
    // The frame between press and release keeps the two from arriving in the same frame.
    Step();
    PushMouse(x, y, false);
    Step();
}

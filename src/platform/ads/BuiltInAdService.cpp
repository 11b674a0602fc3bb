/*
 * Runs a simulated video ad and tells the listeners how it ended. Show either starts the countdown
 * or marks a failure, and a press on the close button is only recorded; the per-frame update turns
 * the failure, the press or the elapsed time into a report, so no outcome is delivered from inside
 * Show or a pointer callback. Drawing and hit testing share the close button's rectangle and the
 * showing flag.
 */
#include "platform/ads/BuiltInAdService.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderItem.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"

namespace wr {

namespace {

bool IsGameId(std::string_view id) {
    return id.size() == 7 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Above everything the game draws on the canvas.
constexpr int kSortingLayer = 1000;

}  // namespace

// The list holds plain pointers without owning them, so a listener must be removed before it dies.
// Null and repeated additions are ignored, which keeps each listener to one call per event.
void BuiltInAdService::AddListener(AdListener* listener) {
    if (listener != nullptr &&
        std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void BuiltInAdService::RemoveListener(AdListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void BuiltInAdService::Initialize(std::string_view id, bool test) {
    if (!IsGameId(id)) {
        Log::Error(serviceName + " Ads: the game id must be 7 decimal digits, ads are off");
        return;
    }
    gameId = std::string(id);
    testMode = test;
    initialized = true;
    Log::Info(serviceName + " Ads: initialised for game " + gameId + (test ? " in test mode" : ""));
}

bool BuiltInAdService::IsReady(std::string_view /*placementId*/) const {
    return initialized && ready && !showing && !failPending;
}

void BuiltInAdService::Show(std::string_view placementId) {
    if (showing || failPending) {
        return;  // one video at a time; the running one reports for both presses
    }
    // Stored before the failure check, because the report of a failed show names the placement
    // too.
    placement = std::string(placementId);
    if (!initialized || !ready || failing) {
        failPending = true;
        return;
    }
    showing = true;
    closePressed = false;
    TakePointers(true);
    secondsLeft = videoSeconds;
    UpdateCountdownText();
    for (AdListener* listener : listeners) {
        listener->OnAdStarted(placement);
    }
}

Rect BuiltInAdService::CloseButtonRect() const {
    const Screen& screen = GetEngine().GetScreen();
    // A safe area outside the screen (a backend's slip) would put the button out of reach.
    Rect safe = screen.safeArea;
    if (safe.width <= 0.0f || safe.height <= 0.0f || !screen.Bounds().Overlaps(safe)) {
        safe = screen.Bounds();
    }
    // On a 1920 by 1080 screen whose safe area is the whole screen, the default size of 0.1 gives
    // a side of 108 and a margin of 27, so the button starts at x 1785 and y 945.
    const float side = closeButtonSize * static_cast<float>(screen.height);
    const float margin = side * 0.25f;
    return {safe.XMax() - side - margin, safe.YMax() - side - margin, side, side};
}

void BuiltInAdService::TakePointers(bool take) {
    Engine& engine = GetEngine();
    if (take) {
        // Fingers already down when the video starts belong to it as well: none of them may
        // steer or start anything under it.
        InputState& input = engine.Input();
        for (int i = 0; i < input.TouchCount(); ++i) {
            input.ClaimPointer(input.GetTouch(i).fingerId);
        }
        if (input.MouseHeld()) {
            input.ClaimPointer(InputState::kMousePointerId);
        }
        engine.SetPointerOverlay(this);
    } else if (engine.PointerOverlay() == this) {
        // Cleared only when this service is the overlay, so reporting a failed show leaves another
        // overlay in place.
        engine.SetPointerOverlay(nullptr);
    }
}

void BuiltInAdService::HandlePointer(const PointerEvent& event) {
    InputState& input = GetEngine().Input();
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            input.ClaimPointer(event.pointerId);
            // The press is latched until the next update, so dragging or lifting the finger
            // afterwards does not cancel it.
            closePressed = closePressed || (showing && CloseButtonRect().Contains(event.position));
            break;
        case PointerEvent::Kind::Up:
            input.ReleasePointer(event.pointerId);
            break;
        case PointerEvent::Kind::Drag:
            break;
    }
}

void BuiltInAdService::OnUpdate() {
    if (failPending) {
        // Cleared before reporting, since Show ignores calls while it is set and a listener may
        // call Show from its handler.
        failPending = false;
        Report(AdShowResult::Failed);
        return;
    }
    if (!showing) {
        return;
    }
    // Tested before any time is taken off, so a press that arrives for the final frame counts as
    // skipped, not finished.
    if (closePressed) {
        Report(AdShowResult::Skipped);
        return;
    }
    // A video plays in real time, whatever the game's time scale.
    secondsLeft -= GetTime().unscaledDeltaTime;
    if (secondsLeft <= 0.0f) {
        secondsLeft = 0.0f;
        Report(AdShowResult::Finished);
        return;
    }
    UpdateCountdownText();
}

void BuiltInAdService::OnEnable() {
    GetEngine().AddDrawable(*this);
}

void BuiltInAdService::OnDisable() {
    GetEngine().RemoveDrawable(*this);
    TakePointers(false);
}

void BuiltInAdService::UpdateCountdownText() {
    // Rounded up, so 4.2 seconds left reads 5 and the last second reads 1 rather than 0.
    const int whole = static_cast<int>(std::ceil(secondsLeft));
    const auto result =
        std::to_chars(countdownText.data(), countdownText.data() + countdownText.size(), whole);
    // to_chars writes no terminator, so the length has to be kept beside the buffer.
    countdownLength = static_cast<std::size_t>(result.ptr - countdownText.data());
}

void BuiltInAdService::Report(AdShowResult result) {
    // The state is reset and the pointers are given back before the listeners run: a Show from a
    // handler would otherwise be refused, or lose the overlay it has just taken.
    showing = false;
    closePressed = false;
    TakePointers(false);
    // A listener may show the next ad from its handler; it then gets its own report.
    const std::string finished = placement;
    // Walked by index, because a handler that adds a listener can make the vector reallocate,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        listeners[i]->OnAdFinished(finished, result);
    }
}

void BuiltInAdService::AppendRenderItems(RenderList& list, const RenderContext& context) const {
    if (!showing) {
        return;
    }
    const Screen& screen = context.screen != nullptr ? *context.screen : GetEngine().GetScreen();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    auto Item = [&](RenderItem::Kind kind, int order, Rect box) {
        RenderItem item;
        item.kind = kind;
        item.space = RenderItem::Space::Canvas;
        item.objectName = Owner().Name();
        item.sortingLayer = kSortingLayer;
        item.order = order;
        item.box = box;
        return item;
    };

    RenderItem video = Item(RenderItem::Kind::Sprite, 0, {0.0f, 0.0f, width, height});
    video.color = {0.05f, 0.05f, 0.08f, 1.0f};
    video.sprite = {};  // a plain dark screen behind the countdown
    list.Add(video);

    RenderItem countdown =
        Item(RenderItem::Kind::Text, 1, {0.0f, height * 0.4f, width, height * 0.2f});
    countdown.text = std::string_view(countdownText.data(), countdownLength);
    countdown.fontPixels = height * 0.15f;
    countdown.align = RenderItem::Align::Center;
    list.Add(countdown);

    // The pointer's rectangle has its origin at the bottom left; the render list's at the top.
    const Rect close = CloseButtonRect();
    // With a height of 1080 and the button's top edge at 1053, the flipped box starts 27 pixels
    // from the top.
    RenderItem button = Item(RenderItem::Kind::Sprite, 2,
                             {close.x, height - close.YMax(), close.width, close.height});
    button.sprite = "icon_close";
    list.Add(button);
}

}  // namespace wr

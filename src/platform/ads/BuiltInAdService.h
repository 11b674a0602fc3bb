#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdListener.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/input/PointerHandler.h"
#include "platform/render/Drawable.h"

namespace wr {

// The advertising service that ships with the game: a full-screen "video" that counts down
// `videoSeconds` of real time over the canvas, with a close button in the top right corner of
// the safe area. While it shows it takes every pointer, so nothing under it reacts. Closing it
// reports skipped; running out reports finished. `ready` and `failing` are settings
// for trying the other outcomes: not ready, or every show failing at once.
class BuiltInAdService : public Component,
                         public AdvertisingService,
                         public Drawable,
                         public PointerHandler {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    // Settings.
    std::string serviceName = "WhiskerAds";
    bool ready = true;
    bool failing = false;
    float videoSeconds = 5.0f;
    // The close button's side, as a fraction of the screen height.
    float closeButtonSize = 0.1f;

    void AddListener(AdListener* listener) override;
    void RemoveListener(AdListener* listener) override;
    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;
    const std::string& Name() const override { return serviceName; }

    void AppendRenderItems(RenderList& list, const RenderContext& context) const override;
    // Every pointer while the video shows: a press on the close button closes it.
    void HandlePointer(const PointerEvent& event) override;

    bool Initialized() const { return initialized; }
    bool TestMode() const { return testMode; }
    const std::string& GameId() const { return gameId; }
    bool Showing() const { return showing; }
    // The close button in screen pixels, origin bottom left (the pointer events' space), in the
    // safe area's top right corner.
    Rect CloseButtonRect() const;

protected:
    void OnUpdate() override;
    // The video screen is drawn only while the service is on the engine's list of drawables.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Report(AdShowResult result);
    void TakePointers(bool take);
    void UpdateCountdownText();

    std::vector<AdListener*> listeners;
    std::string gameId;
    std::string placement;
    bool initialized = false;
    bool testMode = false;
    bool showing = false;
    float secondsLeft = 0.0f;
    // A failure is reported on the next frame, like every other outcome.
    bool failPending = false;
    bool closePressed = false;
    std::array<char, 8> countdownText{};
    std::size_t countdownLength = 0;
};

}  // namespace wr

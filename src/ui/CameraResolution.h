#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// Fits the camera on its own object to a 16:9 picture in the middle of the screen, with bands
// at the sides or at the top and bottom that only the scenery reaches into (see
// SpriteRenderer::reachesBands). Rechecks the screen every frame and acts only when its size
// changed. (Clearing the whole screen to black before drawing, so that whatever no scenery
// covers stays black, is the backends' part: they clear every frame.)
class CameraResolution : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr float kTargetAspect = 1.7777778f;

protected:
    // Also at creation: the camera is built before the player and the spawner, whose creation
    // hooks read the screen edges, so the letterbox must already be in place then.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void RescaleCamera();

    int32_t ScreenSizeX = 0;
    int32_t ScreenSizeY = 0;
};

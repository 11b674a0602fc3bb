/*
 * The three hooks all lead to RescaleCamera, which compares the screen's size with the one it last
 * applied and rewrites the camera's viewport rectangle only on a change.
 */
#include "ui/CameraResolution.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

void CameraResolution::OnCreate() {
    RescaleCamera();
}

void CameraResolution::OnStart() {
    RescaleCamera();
}

void CameraResolution::OnUpdate() {
    RescaleCamera();
}

void CameraResolution::RescaleCamera() {
    const wr::Screen& screen = GetEngine().GetScreen();
    if (screen.width == ScreenSizeX && screen.height == ScreenSizeY) {
        return;
    }
    auto* camera = Owner().GetComponent<wr::Camera>();
    if (camera == nullptr || screen.height <= 0) {
        return;
    }
    // Below 1 the screen is narrower than the target: 1024x768 gives 0.75, so the picture takes
    // 0.75 of the height, starting at 0.125.
    const float s =
        (static_cast<float>(screen.width) / static_cast<float>(screen.height)) / kTargetAspect;
    wr::Rect rect = camera->ViewportRect();
    if (s < 1.0f) {
        rect.width = 1.0f;
        rect.height = s;
        rect.x = 0.0f;
        rect.y = (1.0f - s) * 0.5f;
    } else {
        const float w = 1.0f / s;
        rect.width = w;
        rect.height = 1.0f;
        rect.x = (1.0f - w) * 0.5f;
        rect.y = 0.0f;
    }
    camera->SetViewportRect(rect);
    // Remembered only once applied, so a missing camera or a zero height is tried again next
    // frame.
    ScreenSizeX = screen.width;
    ScreenSizeY = screen.height;
}

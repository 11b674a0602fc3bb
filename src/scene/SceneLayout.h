#pragma once

// World measures of the main scene: a 16:9 landscape view, 10 units high, centred on 0.
struct SceneLayout {
    static constexpr float kCameraHalfHeight = 5.0f;
    static constexpr float kAspect = 16.0f / 9.0f;
    static constexpr float kHalfWidth = kCameraHalfHeight * kAspect;
    static constexpr float kGroundTop = -3.6f;
    static constexpr float kGroundThickness = 1.4f;
    static constexpr float kPlayerY = -3.0f;
    static constexpr float kPlayerWidth = 1.1f;
    static constexpr float kPlayerHeight = 1.1f;
    // The spawner aims enemies this far either side of the cat.
    static constexpr float kAimMarkerOffset = 3.0f;
    static constexpr float kEnemySize = 0.8f;
    static constexpr float kNoteItemSize = 0.7f;
    static constexpr float kNoteItemSpeed = 2.5f;
    static constexpr float kNoteSize = 1.0f;
};

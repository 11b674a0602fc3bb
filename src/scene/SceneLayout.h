#pragma once

// World measures of the main scene: a 16:9 landscape view, 10 units high, centred on 0.
struct SceneLayout {
    static constexpr float kCameraHalfHeight = 5.0f;
    static constexpr float kAspect = 16.0f / 9.0f;
    static constexpr float kHalfWidth = kCameraHalfHeight * kAspect;
    // How far the scenery reaches past the view, as a share of its width and height: a 21:9
    // screen is 1.31 times as wide as the view, a 4:3 one 1.33 times as high.
    static constexpr float kSceneryReach = 1.35f;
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
    // Note mode: the two note columns sit a quarter of the view in from either edge, so each
    // half of the screen (and each touch button) has its own column; the judging zone spans
    // both above the cat. At 4 units/s a note is inside the one-unit zone for half a second.
    static constexpr float kNoteColumnX = kHalfWidth * 0.5f;
    static constexpr float kJudgeZoneY = -1.6f;
    static constexpr float kJudgeZoneHeight = 1.0f;
    static constexpr float kNoteTextY = 0.8f;
    // A press the lock ignores says so below the hit and miss texts, on its own side.
    static constexpr float kNoteLockTextY = -0.2f;
    // The combo counter, centred above both columns' texts.
    static constexpr float kComboTextY = 2.2f;
};

#pragma once

#include <cstdint>

#include "platform/core/SingletonBase.h"

// The first-play tutorial. Until its lessons are written it hands over to the first stage on
// its first frame and marks itself completed, exactly as the end of the script does.
class TutorialManager : public SingletonBase<TutorialManager> {
public:
    enum class TutorialState : int32_t {
        NONE = 0,
        START = 1,
        NORMAL_CONTROL = 2,
        NORMAL_GAME = 3,
        STAGE_CLEAR = 4,
        NOTE_MODE = 5,
        END = 6,
    };

    void Update_Tutorial();
    // Abandons the tutorial (its pause panel's exit): the movement guide goes, note mode is
    // cleared and the score is back to 0; the cleared flag stays as it was.
    void ResetTutorial();
    // The player's contacts while the mode is TUTORIAL. This version has no dodging lesson
    // and no note-item lesson, so a contact in the one frame before the hand-over has no
    // tutorial effect (and, unlike in a stage, kills nobody and starts no note mode).
    void SetTutorialGameOver();
    void SetNoteMode();

protected:
    void OnCreate() override;
};

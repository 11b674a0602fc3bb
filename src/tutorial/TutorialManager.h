#pragma once

#include "platform/core/SingletonBase.h"

// The first-play tutorial. Until its lessons are written it hands over to the first stage on
// its first frame and marks itself completed, exactly as the end of the script does.
class TutorialManager : public SingletonBase<TutorialManager> {
public:
    static constexpr const char* kObjectName = "TutorialManager";

    void Update_Tutorial();
    // The player's contacts while the mode is TUTORIAL. This version has no dodging lesson
    // and no note-item lesson, so a contact in the one frame before the hand-over has no
    // tutorial effect (and, unlike in a stage, kills nobody and starts no note mode).
    void SetTutorialGameOver();
    void SetNoteMode();

protected:
    void OnCreate() override;
};

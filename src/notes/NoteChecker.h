#pragma once

#include "platform/core/Component.h"

// Note mode's controller. This first version holds the note count it was started with; the
// notes themselves and their judging come with note mode.
class NoteChecker : public wr::Component {
public:
    void SetNoteGameMode(int noteCount);
    void AllClearNoteObject();

    int NoteCount() const { return noteCount; }
    bool Running() const { return running; }

private:
    int noteCount = 0;
    bool running = false;
};

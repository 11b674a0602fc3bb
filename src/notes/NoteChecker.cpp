#include "notes/NoteChecker.h"

void NoteChecker::SetNoteGameMode(int count) {
    noteCount = count;
    running = true;
}

void NoteChecker::AllClearNoteObject() {
    running = false;
    noteCount = 0;
}

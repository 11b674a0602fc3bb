/*
 * Compares each frame whether the pads are wanted with what was last set, and switches both
 * objects only when the two differ.
 */
#include "ui/NoteTapPads.h"

#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/SceneObject.h"

namespace {

// Note mode runs while the note checker is out, in a stage and in the tutorial's lesson alike.
bool NoteModeRuns() {
    const GameManager* game = GameManager::Instance();
    const NoteChecker* notes = game != nullptr ? game->noteChecker.Get() : nullptr;
    return notes != nullptr && notes->Owner().ActiveInHierarchy();
}

bool TouchInUse() {
    const InputManager* input = InputManager::Instance();
    return input != nullptr && input->inputType == InputManager::InputType::MobileTouch;
}

}  // namespace

void NoteTapPads::OnStart() {
    // shown begins true whatever the scene holds, so this forces pads and flag into step; OnUpdate
    // then shows them at once if they are wanted.
    Show(false);
    OnUpdate();
}

void NoteTapPads::OnUpdate() {
    const bool wanted = NoteModeRuns() && TouchInUse();
    if (wanted != shown) {
        Show(wanted);
    }
}

void NoteTapPads::Show(bool visible) {
    for (wr::SceneObject* pad : {left, right}) {
        if (pad != nullptr) {
            pad->SetActive(visible);
        }
    }
    shown = visible;
}

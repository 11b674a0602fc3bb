#include "ui/NoteModeButtonSizeFitter.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

void NoteModeButtonSizeFitter::OnCreate() {
    Fit();
}

// Hidden outside note mode, the areas miss the frames of a turn: they catch up on showing, before
// the first tap can reach them.
void NoteModeButtonSizeFitter::OnEnable() {
    OnUpdate();
}

// Only a change of the screen measures again: between changes the areas keep their sizes.
void NoteModeButtonSizeFitter::OnUpdate() {
    const wr::Screen& screen = GetEngine().GetScreen();
    if (screen.width != measuredWidth || screen.height != measuredHeight ||
        screen.safeArea != measuredSafeArea) {
        Fit();
    }
}

void NoteModeButtonSizeFitter::Fit() {
    const wr::Screen& screen = GetEngine().GetScreen();
    measuredWidth = screen.width;
    measuredHeight = screen.height;
    measuredSafeArea = screen.safeArea;
    const float half = static_cast<float>(screen.width) * 0.5f;
    for (wr::RectTransform* button : {left, right}) {
        if (button != nullptr) {
            button->sizeDelta = {half, 0.0f};
        }
    }
}

#include "ui/NoteModeButtonSizeFitter.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

void NoteModeButtonSizeFitter::OnCreate() {
    const float half = static_cast<float>(GetEngine().GetScreen().width) * 0.5f;
    for (wr::RectTransform* button : {left, right}) {
        if (button != nullptr) {
            button->sizeDelta = {half, 0.0f};
        }
    }
}

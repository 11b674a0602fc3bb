/*
 * Checks the input source on enabling and on every frame, and rewrites the caption beside it when
 * the wanted entry differs from the one set. Without a LocalizationText on the object it does
 * nothing.
 */
#include "ui/InputSourceText.h"

#include "data/LocalizationText.h"
#include "input/InputManager.h"
#include "platform/core/SceneObject.h"

void InputSourceText::OnCreate() {
    text = Owner().GetComponent<LocalizationText>();
}

void InputSourceText::OnEnable() {
    Refresh();
}

void InputSourceText::OnUpdate() {
    Refresh();
}

int32_t InputSourceText::Wanted() const {
    const InputManager* input = InputManager::Instance();
    // Touch is also the answer while there is no input manager.
    switch (input != nullptr ? input->inputType : InputManager::InputType::MobileTouch) {
        case InputManager::InputType::MouseAndKeyboard:
            return keys;
        case InputManager::InputType::Controller:
            return controller;
        case InputManager::InputType::MobileTouch:
            break;
    }
    return touch;
}

void InputSourceText::Refresh() {
    if (text == nullptr) {
        return;
    }
    const int32_t wanted = Wanted();
    // An entry of 0 counts as not set and leaves the caption alone. The comparison keeps the text
    // from being set again every frame.
    if (wanted != 0 && wanted != text->LocalizationIndex) {
        text->LocalizationIndex = wanted;
        text->SetLocalizationText(true);
    }
}

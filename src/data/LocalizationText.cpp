/*
 * Sets the label's text once, from whichever comes first with the table loaded: the component
 * being enabled or the manager's notification. After that only a reset, sent on a language switch,
 * sets it again.
 */
#include "data/LocalizationText.h"

#include "data/LocalizationDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void LocalizationText::OnCreate() {
    text = Owner().GetComponent<wr::TextLabel>();
    if (text == nullptr) {
        wr::Log::Error("There is no Text Component: " + Owner().Name());
    }
    if (LocalizationIndex == 0) {
        wr::Log::Error("Localization index is not setted : " + Owner().Name());
    }
    LocalizationDataManager::Instance()->AddListener(
        *this, [this](bool reset) { SetLocalizationText(reset); });
}

void LocalizationText::OnEnable() {
    SetLocalizationText(false);
}

void LocalizationText::SetLocalizationText(bool reset) {
    if (reset) {
        isAlreadySetted = false;
    } else if (isAlreadySetted) {
        return;
    }
    if (text == nullptr) {
        return;
    }
    LocalizationDataManager* manager = LocalizationDataManager::Instance();
    // Before the table is loaded the flag stays false, so the manager's notification after loading
    // can still fill the label.
    if (manager->LoadComplete) {
        text->SetText(manager->GetLocalizationData(LocalizationIndex));
        isAlreadySetted = true;
    }
}

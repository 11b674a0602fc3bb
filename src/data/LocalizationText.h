#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/text/TextLabel.h"

// Makes the text label on its own scene object show one entry of the localization table, and
// keeps it current when the language changes.
class LocalizationText : public wr::Component {
public:
    int32_t LocalizationIndex = 0;  // scene-set; 0 counts as not set

    void SetLocalizationText(bool reset);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    wr::TextLabel* text = nullptr;
    bool isAlreadySetted = false;
};

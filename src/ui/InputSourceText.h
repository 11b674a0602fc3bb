#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class LocalizationText;

// Words a caption for the input source in use: the LocalizationText on its own object shows the
// entry for touch, for the keys or for a controller, and changes entry when the player picks up
// another kind of device. The language is the LocalizationText's part.
class InputSourceText : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    int32_t touch = 0;       // scene-set
    int32_t keys = 0;        // scene-set
    int32_t controller = 0;  // scene-set

    // The entry for the source in use now.
    int32_t Wanted() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Refresh();

    LocalizationText* text = nullptr;
};

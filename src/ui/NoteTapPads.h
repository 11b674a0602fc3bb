#pragma once

#include "platform/core/Component.h"

namespace wr {
class SceneObject;
}  // namespace wr

// The two tap pads of note mode, one in each half of the screen where the taps land: drawn while
// note mode runs and the player plays by touch, and gone in ordinary play (where the stick takes
// every press) and for the keys or a controller.
class NoteTapPads : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    wr::SceneObject* left = nullptr;   // scene-set
    wr::SceneObject* right = nullptr;  // scene-set

    bool Shown() const { return shown; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool visible);

    bool shown = true;
};

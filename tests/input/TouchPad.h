#pragma once

#include <vector>

#include "input/ICustomTouchInput.h"
#include "input/TouchInput.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

// A plain on-screen control for the input tests: registers under the codes it is given when
// it is created, like every touch control, and reports the state the test puts it in. The
// game's own stick and buttons come with the UI.
class TouchPad : public wr::Component, public ICustomTouchInput {
public:
    std::vector<TouchInput::TouchButtonCode> buttonCodes;
    std::vector<TouchInput::TouchAxisCode> axisCodes;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool down = false;
    bool held = false;
    bool up = false;

    // A pad on an object of its own, registered once the build closes.
    static TouchPad& Place(wr::Scene& scene, std::vector<TouchInput::TouchButtonCode> buttons,
                           std::vector<TouchInput::TouchAxisCode> axes) {
        scene.BeginBuild();
        auto& pad = scene.CreateObject("TouchPad").AddComponent<TouchPad>();
        pad.buttonCodes = std::move(buttons);
        pad.axisCodes = std::move(axes);
        scene.EndBuild();
        return pad;
    }

    void RegisterTouchInput() override {
        for (const auto code : buttonCodes) {
            TouchInput::RegisterTouchInput(code, this);
        }
        for (const auto code : axisCodes) {
            TouchInput::RegisterTouchInput(code, this);
        }
    }
    bool GetButtonDown() const override { return down; }
    bool GetButton() const override { return held; }
    bool GetButtonUp() const override { return up; }
    float GetAxis(TouchInput::TouchAxisCode code) const override {
        switch (code) {
            case TouchInput::TouchAxisCode::Horizontal:
                return horizontal;
            case TouchInput::TouchAxisCode::Vertical:
                return vertical;
        }
        return 0.0f;
    }

protected:
    void OnCreate() override { RegisterTouchInput(); }
};

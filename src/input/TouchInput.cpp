/*
 * Maps control codes to the touch controls that answer for them and forwards each query to the
 * control found. Registrations pass through Register() and queries through Find(), both of which
 * work on the current engine's registry. The map only borrows its pointers, so a control must be
 * taken out with Unregister() before it is gone.
 */
#include "input/TouchInput.h"

#include <array>
#include <string_view>

#include "input/ICustomTouchInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {
// Indexed by the value of TouchButtonCode, so order and count must follow the enum: LEFT_BTN is 4
// and sits at index 4.
constexpr std::array<std::string_view, 7> kButtonNames = {"A",        "B",         "X",   "Y",
                                                          "LEFT_BTN", "RIGHT_BTN", "NONE"};
}  // namespace

void TouchInput::OnCreate() {
    if (IsDuplicate()) {
        // The duplicate leaves before it is marked to survive; the first registry keeps its
        // entries across scene changes.
        GetScene().Destroy(Owner());  // one registry per game
        return;
    }
    Owner().MarkSurviveSceneChange();
}

void TouchInput::RegisterTouchInput(TouchButtonCode butonCode, ICustomTouchInput* input) {
    Register(static_cast<int32_t>(butonCode), CodeName(butonCode), input);
}

void TouchInput::RegisterTouchInput(TouchAxisCode axisCode, ICustomTouchInput* input) {
    Register(static_cast<int32_t>(axisCode), CodeName(axisCode), input);
}

void TouchInput::Register(int32_t code, const std::string& name, ICustomTouchInput* input) {
    if (input == nullptr) {
        wr::Log::Error(name + " not registered: no touch control given");
        return;
    }
    TouchInput* registry = Instance();
    if (registry == nullptr) {
        wr::Log::Error(name + " not registered: no engine is running");
        return;
    }
    // try_emplace leaves an existing entry untouched, so a second control under a code is refused,
    // as is the same control registering that code twice.
    if (!registry->dicTouchInput.try_emplace(code, input).second) {
        wr::Log::Error(name + " Already Registered");
        return;
    }
    // Set only once an entry exists, so a refused registration leaves this link as it was. A stick
    // with two codes writes it twice.
    input->registeredIn = registry;
}

ICustomTouchInput* TouchInput::Find(int32_t code) {
    TouchInput* registry = Instance();
    if (registry == nullptr) {
        return nullptr;
    }
    // find() adds nothing for an unknown code, where operator[] would insert a null entry and
    // block a later registration.
    const auto it = registry->dicTouchInput.find(code);
    return it != registry->dicTouchInput.end() ? it->second : nullptr;
}

float TouchInput::GetAxis(TouchAxisCode touchAxisCode) {
    if (ICustomTouchInput* input = Find(static_cast<int32_t>(touchAxisCode))) {
        // The code is passed on because one control can hold both axes: TouchAxis picks x or z by
        // it.
        return input->GetAxis(touchAxisCode);
    }
    wr::Log::Error("TouchAxis could not found");
    return 0.0f;
}

bool TouchInput::GetButtonDown(TouchButtonCode touchButtonCode) {
    if (ICustomTouchInput* input = Find(static_cast<int32_t>(touchButtonCode))) {
        return input->GetButtonDown();
    }
    wr::Log::Error("TouchCode could not found");
    return false;
}

bool TouchInput::GetButton(TouchButtonCode touchButtonCode) {
    if (ICustomTouchInput* input = Find(static_cast<int32_t>(touchButtonCode))) {
        return input->GetButton();
    }
    wr::Log::Error("TouchCode could not found");
    return false;
}

bool TouchInput::GetButtonUp(TouchButtonCode touchButtonCode) {
    if (ICustomTouchInput* input = Find(static_cast<int32_t>(touchButtonCode))) {
        return input->GetButtonUp();
    }
    wr::Log::Error("TouchCode could not found");
    return false;
}

double TouchInput::GetButtonDownTime(TouchButtonCode touchButtonCode) {
    if (ICustomTouchInput* input = Find(static_cast<int32_t>(touchButtonCode))) {
        return input->GetButtonDownTime();
    }
    // The same value a TouchButton holds before its first press.
    return wr::InputState::kAtPoll;
}

std::string TouchInput::CodeName(TouchButtonCode code) {
    const auto value = static_cast<int32_t>(code);
    // The sign is tested before the cast, since a negative value would turn into a huge index. 6
    // gives "NONE", 7 gives "7".
    if (value >= 0 && static_cast<std::size_t>(value) < kButtonNames.size()) {
        return std::string(kButtonNames[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

std::string TouchInput::CodeName(TouchAxisCode code) {
    switch (code) {
        case TouchAxisCode::Horizontal:
            return "Horizontal";
        case TouchAxisCode::Vertical:
            return "Vertical";
    }
    // Reached only by a value that is no member, such as 10002, which gives "10002".
    return std::to_string(static_cast<int32_t>(code));
}

void TouchInput::Unregister(const ICustomTouchInput* input) {
    // Matched by pointer rather than code, so both entries of a stick go in one call. A control
    // that was refused its code removes nothing of the holder's.
    std::erase_if(dicTouchInput, [input](const auto& entry) { return entry.second == input; });
}

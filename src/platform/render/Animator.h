#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace wr {

class SpriteRenderer;

// Sprite-frame animation with float and trigger parameters. States hold frames; transitions
// move between states when a trigger is set or a float crosses a threshold. The current frame
// goes to the SpriteRenderer on the same object.
class Animator : public Component {
public:
    struct State {
        std::string name;
        std::vector<std::string> frames;
        float framesPerSecond = 10.0f;
        bool loop = true;
    };
    struct Transition {
        enum class Condition { Trigger, FloatGreater, FloatLess };
        std::string from;  // empty: from any state
        std::string to;
        Condition condition = Condition::Trigger;
        std::string parameter;
        float threshold = 0.0f;
    };

    void AddState(State state);
    void AddTransition(Transition transition);
    // The first state added is the entry state.
    bool HasState(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to the state from its first frame; an unknown name logs a warning and changes
    // nothing.
    void Play(std::string_view stateName);
    // Back to the entry state with every trigger cleared and every float at 0, as new: for an
    // object that a pool hands out again.
    void Restart();
    const std::string& CurrentStateName() const;
    const std::string& CurrentFrame() const;
    // Seconds spent in the current state (scaled time).
    float StateTime() const { return stateTime_; }

    // Advances by a delta; the frame loop calls it through the per-frame hook.
    void Advance(float deltaTime);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Parameter {
        std::string name;
        float value = 0.0f;
        bool isTrigger = false;
    };
    Parameter* Find(std::string_view name, bool isTrigger);
    const Parameter* Find(std::string_view name, bool isTrigger) const;
    int StateIndex(std::string_view name) const;
    void Enter(int index);
    void ApplyFrame();
    void EvaluateTransitions();

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Parameter> parameters_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    SpriteRenderer* renderer_ = nullptr;
};

}  // namespace wr

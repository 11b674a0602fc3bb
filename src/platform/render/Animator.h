#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace wr {

class SpriteRenderer;

// Sprite-frame animation with float and trigger parameters. States hold frames; transitions
// move between states when a trigger is set or a float crosses a threshold. The current frame
// goes to the SpriteRenderer on the same object. Names are resolved when states and
// transitions are added: frames become indices into the animator's sprite table, transitions
// refer to states and parameters by index, so a frame compares numbers and writes the
// renderer's sprite only when the frame changes.
class Animator : public Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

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
    // The current frame as an index into Sprites(), or -1.
    int CurrentSprite() const;
    // Every frame name of every state, each once.
    const std::vector<std::string>& Sprites() const { return sprites_; }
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
    struct StateEntry {
        std::string name;
        std::vector<int> frames;  // into sprites_
        float framesPerSecond = 10.0f;
        bool loop = true;
    };
    struct TransitionEntry {
        Transition source;
        int from = -1;  // -1: from any state
        int to = -1;    // -1: no such state (yet)
        int parameter = -1;
    };
    Parameter* Find(std::string_view name, bool isTrigger);
    const Parameter* Find(std::string_view name, bool isTrigger) const;
    int ParameterIndex(std::string_view name, bool isTrigger) const;
    int StateIndex(std::string_view name) const;
    int SpriteIndex(const std::string& name);
    void Resolve();
    void Enter(int index);
    void ApplyFrame();
    void EvaluateTransitions();

    std::vector<std::string> sprites_;
    std::vector<StateEntry> states_;
    std::vector<TransitionEntry> transitions_;
    std::vector<Parameter> parameters_;
    int current_ = -1;
    int appliedSprite_ = -1;  // the frame last written to the renderer
    float stateTime_ = 0.0f;
    SpriteRenderer* renderer_ = nullptr;
};

}  // namespace wr

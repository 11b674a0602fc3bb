/*
 * Plays sprite frames by elapsed time and moves between states as parameters change. Setting a
 * parameter and Advance both run EvaluateTransitions, which enters the target of the first
 * transition that fires; Enter restarts the clock and ApplyFrame writes the sprite name to the
 * renderer. States, parameters and sprites are only appended, so indices held by transitions and
 * frames stay valid. Adding a state or transition neither evaluates nor draws: the first frame
 * appears on the next Advance or Enter.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

namespace wr {

namespace {
// Needs to outlive every call, because the name getters return a reference to it when there is no
// state or frame.
const std::string kEmpty;
}

// Returns the index of a known name or appends it, so frames shared between states share one index
// and ApplyFrame can compare numbers.
int Animator::SpriteIndex(const std::string& name) {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i] == name) {
            return static_cast<int>(i);
        }
    }
    sprites_.push_back(name);
    return static_cast<int>(sprites_.size()) - 1;
}

void Animator::AddState(State state) {
    StateEntry entry{std::move(state.name), {}, state.framesPerSecond, state.loop};
    entry.frames.reserve(state.frames.size());
    for (const std::string& frame : state.frames) {
        entry.frames.push_back(SpriteIndex(frame));
    }
    states_.push_back(std::move(entry));
    // The first state becomes current without Enter, so no sprite is written here.
    if (current_ < 0) {
        current_ = 0;
    }
    Resolve();  // a transition added before its target state finds it now
}

void Animator::AddTransition(Transition transition) {
    const bool isTrigger = transition.condition == Transition::Condition::Trigger;
    // The parameter is registered before the move below empties its name, and before Resolve looks
    // it up. One that was set earlier keeps its value, so a trigger raised beforehand can still
    // fire this transition.
    if (Find(transition.parameter, isTrigger) == nullptr) {
        parameters_.push_back({transition.parameter, 0.0f, isTrigger});
    }
    transitions_.push_back({std::move(transition), -1, -1, -1});
    Resolve();
}

// Redoes every transition from its names, so states and transitions may be added in any order. A
// target not added yet stays at -1 and is tried again on the next add.
void Animator::Resolve() {
    for (TransitionEntry& t : transitions_) {
        t.from = t.source.from.empty() ? -1 : StateIndex(t.source.from);
        t.to = StateIndex(t.source.to);
        t.parameter = ParameterIndex(t.source.parameter,
                                     t.source.condition == Transition::Condition::Trigger);
    }
}

// The kind is part of the key: a trigger and a float of the same name are two separate parameters.
int Animator::ParameterIndex(std::string_view name, bool isTrigger) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].isTrigger == isTrigger && parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::HasState(std::string_view name) const {
    return StateIndex(name) >= 0;
}

// The pointer goes into parameters_ and holds only until the next parameter is appended.
Animator::Parameter* Animator::Find(std::string_view name, bool isTrigger) {
    const int index = ParameterIndex(name, isTrigger);
    return index >= 0 ? &parameters_[static_cast<std::size_t>(index)] : nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, bool isTrigger) const {
    return const_cast<Animator*>(this)->Find(name, isTrigger);
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, true)) {
        p->value = 1.0f;
    } else {
        // A trigger no transition uses yet is stored as set and stays so until it is consumed,
        // reset or cleared by Restart.
        parameters_.push_back({std::string(name), 1.0f, true});
    }
    // Evaluated at once, so the state may already have changed, and the trigger been consumed,
    // when this returns.
    EvaluateTransitions();
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, true)) {
        p->value = 0.0f;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, true);
    return p != nullptr && p->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Find(name, false)) {
        p->value = value;
    } else {
        parameters_.push_back({std::string(name), value, false});
    }
    EvaluateTransitions();
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, false);
    return p != nullptr ? p->value : 0.0f;
}

// With duplicate names the first state added wins.
int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Play(std::string_view stateName) {
    const int index = StateIndex(stateName);
    if (index < 0) {
        Log::Warning("Animator has no state " + std::string(stateName));
        return;
    }
    Enter(index);
}

void Animator::Restart() {
    // Values are cleared before the entry state is entered, and transitions are not evaluated
    // here. A FloatLess condition with a positive threshold can therefore fire on the next
    // evaluation.
    for (Parameter& p : parameters_) {
        p.value = 0.0f;
    }
    if (!states_.empty()) {
        Enter(0);
    }
}

const std::string& Animator::CurrentStateName() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kEmpty;
}

int Animator::CurrentSprite() const {
    if (current_ < 0) {
        return -1;
    }
    const StateEntry& state = states_[static_cast<std::size_t>(current_)];
    if (state.frames.empty()) {
        return -1;
    }
    // A rate of zero or less counts as one frame per second.
    const float fps = state.framesPerSecond > 0.0f ? state.framesPerSecond : 1.0f;
    auto index = static_cast<std::size_t>(std::floor(stateTime_ * fps));
    const std::size_t count = state.frames.size();
    // At 10 frames per second and 0.35 s the index is 3. With three frames, a looping state wraps
    // to frame 0 and a non-looping one holds frame 2, its last.
    index = state.loop ? index % count : (index < count ? index : count - 1);
    return state.frames[index];
}

const std::string& Animator::CurrentFrame() const {
    const int sprite = CurrentSprite();
    return sprite >= 0 ? sprites_[static_cast<std::size_t>(sprite)] : kEmpty;
}

void Animator::Enter(int index) {
    current_ = index;
    stateTime_ = 0.0f;
    appliedSprite_ = -1;  // entering a state always shows its frame, whoever drew meanwhile
    ApplyFrame();
}

void Animator::ApplyFrame() {
    // Looked up again while missing, so a renderer added after OnCreate is still found.
    if (renderer_ == nullptr) {
        renderer_ = Owner().GetComponent<SpriteRenderer>();
    }
    const int sprite = CurrentSprite();
    // appliedSprite_ is left alone when there is no renderer, so the frame is written once one
    // turns up. A state without frames keeps the sprite already shown.
    if (renderer_ == nullptr || sprite < 0 || sprite == appliedSprite_) {
        return;
    }
    appliedSprite_ = sprite;
    renderer_->sprite = sprites_[static_cast<std::size_t>(sprite)];
}

void Animator::EvaluateTransitions() {
    if (current_ < 0) {
        return;
    }
    // At most one transition a call, so that a pair of opposite float conditions cannot loop.
    for (const TransitionEntry& t : transitions_) {
        // The empty name decides, not the index: a named source that is not resolved also has from
        // at -1, which never matches a current state.
        const bool fromAny = t.source.from.empty();
        if (!fromAny && t.from != current_) {
            continue;
        }
        const bool isTrigger = t.source.condition == Transition::Condition::Trigger;
        // A float condition from any state would otherwise restart its target every frame.
        if (fromAny && !isTrigger && t.to == current_) {
            continue;
        }
        // Skipped before the trigger is touched, so a trigger whose target state is missing stays
        // set.
        if (t.parameter < 0 || t.to < 0) {
            continue;
        }
        Parameter* p = &parameters_[static_cast<std::size_t>(t.parameter)];
        bool fire = false;
        switch (t.source.condition) {
            case Transition::Condition::Trigger:
                fire = p->value != 0.0f;
                break;
            case Transition::Condition::FloatGreater:
                fire = p->value > t.source.threshold;
                break;
            case Transition::Condition::FloatLess:
                fire = p->value < t.source.threshold;
                break;
        }
        if (!fire) {
            continue;
        }
        if (isTrigger) {
            p->value = 0.0f;  // a trigger is consumed by the transition it fires
        }
        // Transitions are tried in the order they were added, and the first that fires wins. A
        // trigger from any state may re-enter the current state and restart it.
        Enter(t.to);
        return;
    }
}

void Animator::Advance(float deltaTime) {
    stateTime_ += deltaTime;
    // Time is added first, so a transition fired here starts its state at 0 and the delta is not
    // carried over. ApplyFrame then covers the case where no transition fired.
    EvaluateTransitions();
    ApplyFrame();
}

void Animator::OnCreate() {
    renderer_ = Owner().GetComponent<SpriteRenderer>();
}

void Animator::OnUpdate() {
    Advance(GetTime().deltaTime);
}

}  // namespace wr

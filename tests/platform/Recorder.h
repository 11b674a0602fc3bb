/*
 * Gives tests a component that logs its lifecycle and trigger hooks, so the order of calls across
 * several objects can be compared as one list of strings. Recorders that point at the same journal
 * interleave their entries in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"

// A component that writes every hook it receives into a shared journal, as "name:hook".
class Recorder : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true, .fixedUpdate = true}; }
    // Not owned. Null turns recording off; otherwise the vector must outlive this component, since
    // OnDestroy still writes to it.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool recordFrames = false;  // per-frame and fixed hooks are noisy; off unless asked

    void Note(const std::string& hook) {
        if (journal != nullptr) {
            journal->push_back(label + ":" + hook);
        }
    }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (recordFrames) {
            Note("update");
        }
    }
    void OnFixedUpdate() override {
        if (recordFrames) {
            Note("fixed");
        }
    }
    // The other object is identified by its tag, so a recorder labelled "a" meeting one tagged
    // "Wall" writes "a:begin Wall".
    void OnTriggerBegin(wr::BoxCollider2D& other) override { Note("begin " + other.Owner().Tag()); }
    void OnTriggerEnd(wr::BoxCollider2D& other) override { Note("end " + other.Owner().Tag()); }
    void OnDestroy() override { Note("destroy"); }
};

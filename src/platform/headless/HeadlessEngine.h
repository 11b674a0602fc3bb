#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/storage/MemoryPreferenceStore.h"

namespace wr {

// A complete engine without a window: virtual clock, scripted input and, unless told
// otherwise, an in-memory preference store. Tests and bots drive it frame by frame.
class HeadlessEngine {
public:
    explicit HeadlessEngine(Engine::Services services = {}) {
        if (services.prefs == nullptr) {
            ownPrefs_ = std::make_unique<MemoryPreferenceStore>();
            services.prefs = ownPrefs_.get();
        }
        engine_ = std::make_unique<Engine>(backend_, services);
    }

    Engine& engine() { return *engine_; }
    HeadlessBackend& backend() { return backend_; }
    Scene& scene() { return engine_->GetScene(); }
    Time& time() { return engine_->GetTime(); }
    void Step(int frames = 1) { engine_->RunFrames(frames); }

private:
    HeadlessBackend backend_;
    std::unique_ptr<MemoryPreferenceStore> ownPrefs_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wr

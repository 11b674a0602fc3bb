#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/storage/MemoryPreferenceStore.h"

namespace wr {

// A complete engine without a window: virtual clock, scripted input and, unless told
// otherwise, an in-memory preference store. Tests and bots drive it frame by frame; as the host
// it owns the loop, stepping the virtual clock and never sleeping.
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
    // Runs `frames` frames, fewer when the game or the backend asks to quit.
    void Step(int frames = 1) {
        for (int i = 0; i < frames && !engine_->QuitRequested(); ++i) {
            StepOnce();
        }
    }
    // Runs until a quit is asked for, at most `maxFrames` frames; returns the frames run.
    int RunUntilQuit(int maxFrames) {
        int frames = 0;
        while (frames < maxFrames && !engine_->QuitRequested()) {
            StepOnce();
            ++frames;
        }
        return frames;
    }
    // Seconds on the virtual clock since the engine was made.
    double Clock() const { return clock_; }

private:
    void StepOnce() {
        const double dt = backend_.FrameSeconds(engine_->GetTime().targetFrameRate);
        clock_ += dt;
        engine_->RunFrame(dt);
    }

    HeadlessBackend backend_;
    double clock_ = 0.0;
    std::unique_ptr<MemoryPreferenceStore> ownPrefs_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wr

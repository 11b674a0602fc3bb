#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/MemoryResourceStore.h"

namespace wr {

namespace {
Engine::Scope* g_top = nullptr;
// Fixed steps compare an accumulated double against 0.02; without slack, fifty frames of
// 0.02 s could run forty-nine steps through rounding.
constexpr double kFixedSlack = 1e-7;
// Routine frames kept ready per size: more than the routines that play runs side by side.
constexpr int kReservedRoutineFrames = 64;
}  // namespace

Engine::Engine(Backend& backend, Services services)
    : backend_(backend),
      random_(services.seed),
      prefs_(services.prefs),
      resources_(services.resources),
      web_(services.web),
      current_(*this) {
    if (prefs_ == nullptr) {
        ownPrefs_ = std::make_unique<MemoryPreferenceStore>();
        prefs_ = ownPrefs_.get();
    }
    if (resources_ == nullptr) {
        ownResources_ = std::make_unique<MemoryResourceStore>();
        resources_ = ownResources_.get();
    }
    FramePool::Reserve(kReservedRoutineFrames);
    routines_ = std::make_unique<RoutineScheduler>(time_);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Routine frames may hold references into components: end them before the scene goes.
    routines_.reset();
    scene_.reset();
    for (const Scope* s = g_top; s != nullptr; s = s->below_) {
        WR_ASSERT(s == &current_ || s->engine_ != this,
                  "an engine outlives every guard that makes it current");
    }
}

Engine::Scope::Scope(Engine& engine) : engine_(&engine), below_(g_top) {
    if (g_top != nullptr) {
        g_top->above_ = this;
    }
    g_top = this;
}

Engine::Scope::~Scope() {
    if (above_ != nullptr) {
        above_->below_ = below_;
    } else {
        g_top = below_;
    }
    if (below_ != nullptr) {
        below_->above_ = above_;
    }
}

Engine* Engine::Current() {
    return g_top != nullptr ? g_top->engine_ : nullptr;
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    time_.targetFrameRate = std::max(1, framesPerSecond);
}

void Engine::RunFrame() {
    const Scope running(*this);
    const double real = backend_.NextFrameDelta(time_.targetFrameRate);
    const float unscaled =
        static_cast<float>(std::clamp(real, 0.0, static_cast<double>(Time::kMaximumDeltaTime)));
    const float scaled = unscaled * std::max(0.0f, time_.timeScale);
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.time += scaled;

    // 1. Devices.
    input_.BeginFrame();
    backend_.Poll(*this);
    if (web_ != nullptr) {
        web_->Poll();
    }

    // 2. Pointer events to the UI, before any game hook reads input.
    if (pointerHandler_ != nullptr) {
        for (const PointerEvent& event : input_.PointerEvents()) {
            pointerHandler_->HandlePointer(event);
        }
    }

    // 3. Fixed steps on scaled time.
    scene_->RunPendingStarts();
    fixedAccumulator_ += scaled;
    time_.deltaTime = time_.fixedDeltaTime;
    while (fixedAccumulator_ + kFixedSlack >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        scene_->RunFixedUpdates();
        physics_.Step();
    }
    time_.deltaTime = scaled;

    // 4. Per-frame hooks.
    scene_->RunPendingStarts();
    scene_->RunUpdates();

    // 5. Routines and timed work.
    routines_->ResumeDue();
    scene_->RunDelayedDestroys();

    // 6. Clean up and draw.
    scene_->FlushDestroyed();
    backend_.Render(*this);
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        RunFrame();
    }
}

int Engine::RunUntilQuit(int maxFrames) {
    int frames = 0;
    while (!QuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

void Engine::ApplicationPause(bool paused) {
    const Scope running(*this);
    scene_->BroadcastApplicationPause(paused);
    if (paused) {
        prefs_->Save();  // the system may end a paused app without another word
    }
}

void Engine::Quit() {
    if (quitRequested_) {
        return;
    }
    const Scope running(*this);
    scene_->BroadcastApplicationQuit();
    prefs_->Save();
    quitRequested_ = true;
}

}  // namespace wr

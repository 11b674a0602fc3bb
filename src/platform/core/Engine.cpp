#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderContext.h"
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
// Render items kept ready: well above what a stage shows, so the list never grows in play.
constexpr std::size_t kReservedRenderItems = 512;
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
    drawables_.reserve(kReservedRenderItems);
    renderList_.Reserve(kReservedRenderItems);
    routines_ = std::make_unique<RoutineScheduler>(time_);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Routine frames may hold references into components: end them before the scene goes.
    routines_.reset();
    scene_.reset();
    // The scene's tear-down runs no hooks, so its drawables never left.
    drawables_.clear();
    cameras_.clear();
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

void Engine::SetPointerOverlay(PointerHandler* overlay) {
    const bool arriving = overlay != nullptr && pointerOverlay_ == nullptr;
    pointerOverlay_ = overlay;
    if (arriving && pointerHandler_ != nullptr) {
        pointerHandler_->CancelPointers();
    }
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    time_.targetFrameRate = std::max(1, framesPerSecond);
}

void Engine::RunFrame(double deltaSeconds) {
    const Scope running(*this);
    // A clock that went backwards or a NaN counts as no time at all.
    const double real = std::isfinite(deltaSeconds) ? deltaSeconds : 0.0;
    const float unscaled =
        static_cast<float>(std::clamp(real, 0.0, static_cast<double>(Time::kMaximumDeltaTime)));
    const float scaled = unscaled * std::max(0.0f, time_.timeScale);
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.time += scaled;

    // 1. Devices.
    input_.BeginFrame();
    // The engine's real clock; a backend with time-stamped events sets the clock of its stamps.
    input_.SetPollTime(time_.unscaledTime);
    backend_.Poll(*this);
    if (web_ != nullptr) {
        web_->Poll();
    }

    // 2. Pointer events to the UI, or to an overlay above it, before any game hook reads input.
    // A handler may set the overlay; the events after that one go to it.
    for (const PointerEvent& event : input_.PointerEvents()) {
        if (PointerHandler* to = pointerOverlay_ != nullptr ? pointerOverlay_ : pointerHandler_) {
            to->HandlePointer(event);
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

    // 6. Clean up.
    scene_->FlushDestroyed();

    // 7. Draw and play.
    Present();
}

void Engine::Present() {
    if (backend_.DrawsRenderList()) {
        BuildRenderList();
    } else {
        renderListStale_ = true;
    }
    backend_.Render(*this, renderList_);
    backend_.PlayAudio(*this, audio_);
    audio_.Clear();
}

void Engine::BuildRenderList() {
    renderListStale_ = false;
    renderList_.Clear();
    RenderContext context;
    context.mainCamera = MainCamera();
    context.screen = &screen_;
    if (context.mainCamera != nullptr) {
        context.mainCamera->TopLeftPixelMapping(context.worldScale, context.worldOffset);
        const Rect& v = context.mainCamera->ViewportRect();
        const float w = static_cast<float>(screen_.width);
        const float h = static_cast<float>(screen_.height);
        renderList_.SetWorldView({v.x * w, (1.0f - v.y - v.height) * h, v.width * w, v.height * h});
    } else {
        renderList_.SetWorldView({});
    }
    for (const Drawable* drawable : drawables_) {
        drawable->AppendRenderItems(renderList_, context);
    }
    renderList_.Sort();
}

// Swap-and-pop keeps joining and leaving O(1) with no allocation once the list has grown; the
// render list sorts by its own keys, so the order here does not matter.
void Engine::AddDrawable(Drawable& drawable) {
    if (drawable.slot_ != Drawable::kNoSlot) {
        return;
    }
    drawable.slot_ = drawables_.size();
    drawables_.push_back(&drawable);
}

void Engine::RemoveDrawable(Drawable& drawable) {
    const std::size_t slot = drawable.slot_;
    if (slot == Drawable::kNoSlot || slot >= drawables_.size() || drawables_[slot] != &drawable) {
        return;
    }
    Drawable* last = drawables_.back();
    drawables_[slot] = last;
    last->slot_ = slot;
    drawables_.pop_back();
    drawable.slot_ = Drawable::kNoSlot;
}

void Engine::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void Engine::RemoveCamera(Camera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

Camera* Engine::MainCamera() const {
    // By creation order, not by the order the cameras were enabled in: switching a camera off
    // and on again must not change which one is the main one.
    Camera* oldestTagged = nullptr;
    Camera* oldest = nullptr;
    for (Camera* camera : cameras_) {
        if (!camera->IsActiveAndEnabled()) {
            continue;  // destroyed this frame, not yet disabled
        }
        if (oldest == nullptr || camera->CreationOrder() < oldest->CreationOrder()) {
            oldest = camera;
        }
        if (camera->Owner().CompareTag("MainCamera") &&
            (oldestTagged == nullptr || camera->CreationOrder() < oldestTagged->CreationOrder())) {
            oldestTagged = camera;
        }
    }
    return oldestTagged != nullptr ? oldestTagged : oldest;
}

void Engine::ApplicationPause(bool paused) {
    const Scope running(*this);
    AudioCommand hold;
    hold.type = AudioCommand::Type::PauseAll;
    hold.flag = paused;
    audio_.Push(hold);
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

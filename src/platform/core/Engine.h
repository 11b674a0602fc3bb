#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioCommandQueue.h"
#include "platform/core/Backend.h"
#include "platform/core/ManagerRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/InputState.h"
#include "platform/input/PointerHandler.h"
#include "platform/net/WebClient.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/ResourceStore.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace wr {

class Camera;
class Drawable;

// Owns the scene, the clocks and the services, and runs the frame loop. One engine is current
// at a time; the manager singletons find their scene through it.
class Engine {
public:
    // Makes an engine current while it lives. Guards nest: when one ends, the engine of the
    // newest guard still alive is current again, whatever order guards (and engines, which hold
    // one each) end in. A running frame holds one, so several engines can take turns.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Engine;
        Engine* engine_;
        Scope* below_;
        Scope* above_ = nullptr;
    };

    struct Services {
        PreferenceStore* prefs = nullptr;    // kept in memory when absent
        ResourceStore* resources = nullptr;  // empty when absent
        WebClient* web = nullptr;            // no downloads when absent
        std::uint64_t seed = 1;
    };

    Engine(Backend& backend, Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the newest live guard, or null.
    static Engine* Current();

    // One frame of `deltaSeconds` real seconds (clamped to 0..Time::kMaximumDeltaTime). It
    // never waits: the host paces frames. Always in this order:
    //   1. poll the devices (and the web client)
    //   2. hand the frame's pointer events to the UI
    //   3. fixed steps of 0.02 s of scaled time, each followed by trigger detection; none run
    //      while the time scale is 0
    //   4. per-frame hooks, in creation order (first-frame hooks run before them)
    //   5. stepped routines resumed, delayed destroys due
    //   6. destroyed objects removed
    //   7. the render list built, the backend draws it and drains the audio commands
    void RunFrame(double deltaSeconds);

    // The app went to the background (true) or came back (false).
    void ApplicationPause(bool paused);
    // Tells every component that the app is closing and stops the loop.
    void Quit();
    bool QuitRequested() const { return quitRequested_ || backend_.QuitRequested(); }

    Scene& GetScene() { return *scene_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    InputState& Input() { return input_; }
    Physics2D& Physics() { return physics_; }
    RoutineScheduler& Routines() { return *routines_; }
    Random& GetRandom() { return random_; }
    Screen& GetScreen() { return screen_; }
    PreferenceStore& Prefs() { return *prefs_; }
    ResourceStore& Resources() { return *resources_; }
    WebClient* Web() { return web_; }
    Backend& GetBackend() { return backend_; }
    ManagerRegistry& Managers() { return managers_; }

    // The frame rate the host should pace to.
    void SetTargetFrameRate(int framesPerSecond);
    void SetPointerHandler(PointerHandler* handler) { pointerHandler_ = handler; }
    // While an overlay is set, it alone hears the pointers, from the next event on; the UI
    // drops what it held when one arrives. Null ends it.
    void SetPointerOverlay(PointerHandler* overlay);
    PointerHandler* PointerOverlay() const { return pointerOverlay_; }

    // The render pass. Drawables join when enabled and leave when disabled; cameras likewise,
    // so that the main one is found without a search through the scene.
    void AddDrawable(Drawable& drawable);
    void RemoveDrawable(Drawable& drawable);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // The main camera, the one rule for every caller (Scene::MainCamera too): of the enabled
    // cameras, the oldest tagged "MainCamera", else the oldest; null without any.
    Camera* MainCamera() const;
    // What the last frame drew, in draw order. A backend that draws nothing gets no list in the
    // frame; it is built here, on the first call after the frame.
    const RenderList& GetRenderList() {
        if (renderListStale_) {
            BuildRenderList();
        }
        return renderList_;
    }
    // Builds the render list from the enabled drawables as they stand.
    void BuildRenderList();

    // Audio commands for the backend; sources push to it, the backend drains it every frame.
    AudioCommandQueue& Audio() { return audio_; }
    std::uint32_t NextAudioSourceId() { return nextAudioSourceId_++; }

private:
    void Present();

    Backend& backend_;
    Time time_;
    InputState input_;
    Screen screen_;
    Random random_;
    std::unique_ptr<PreferenceStore> ownPrefs_;
    std::unique_ptr<ResourceStore> ownResources_;
    PreferenceStore* prefs_;
    ResourceStore* resources_;
    WebClient* web_;
    PointerHandler* pointerHandler_ = nullptr;
    PointerHandler* pointerOverlay_ = nullptr;
    Physics2D physics_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<Drawable*> drawables_;
    std::vector<Camera*> cameras_;
    RenderList renderList_;
    bool renderListStale_ = false;
    AudioCommandQueue audio_;
    std::uint32_t nextAudioSourceId_ = 1;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    ManagerRegistry managers_;
    Scope current_;  // last: the engine is current once it is complete
};

}  // namespace wr

/*
 * Builds the game's parts in dependency order and drives them until a single quit. Frame and Run
 * are two ways to advance the same engine, and both end in Quit, whose flag makes later frames and
 * background changes do nothing.
 */
#include "app/GameHost.h"

#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "ui/UIManager.h"

GameHost::GameHost(Setup setup)
    : backend_(std::make_unique<wr::SdlBackend>(setup.backend)), resources_(setup.resourcesDir) {
    if (!backend_->Ok()) {
        // Leaves engine_ null, which is how the destructor knows there is nothing to quit.
        return;
    }
    // A store passed in stays the caller's and must outlive this object; otherwise prefsFile_ owns
    // the one prefs_ points to.
    prefs_ = setup.prefs;
    if (prefs_ == nullptr) {
        prefsFile_ = std::make_unique<wr::FilePreferenceStore>(setup.prefsPath,
                                                               std::move(setup.prefsOptions));
        prefs_ = prefsFile_.get();
    }
    engine_ = std::make_unique<wr::Engine>(
        *backend_, wr::Engine::Services{prefs_, &resources_, setup.web, setup.seed});
    // The first guess goes in before the build: the input manager follows from it on.
    const wr::InputDevice first =
        setup.firstDevice ? setup.firstDevice() : wr::InputDevice::Keyboard;
    engine_->Input().SetLastDevice(first);
    backend_->SyncScreen(*engine_);
    PauseOnBackground(*backend_);
    SceneBuilder::Options scene = setup.scene;
    scene.inputType = InputManager::SourceFor(first);
    scene.followDevice = setup.followDevice;
    SceneBuilder::Build(*engine_, scene);
}

GameHost::~GameHost() {
    if (engine_ != nullptr) {
        Quit();
        backend_->SetBackgroundListener({});
    }
}

bool GameHost::Frame(double seconds) {
    if (quit_) {
        return false;
    }
    engine_->RunFrame(seconds);
    // Tested after RunFrame, so the frame that asks to quit still completes.
    if (engine_->QuitRequested()) {
        Quit();
        return false;
    }
    return true;
}

int GameHost::Run(const wr::SdlHost::AfterFrame& afterFrame) {
    const int frames = wr::SdlHost::Run(*engine_, *backend_, afterFrame);
    Quit();
    return frames;
}

void GameHost::SetBackground(bool background) {
    if (quit_) {
        return;
    }
    backend_->SetBackground(*engine_, background);
    // A hidden page may be closed next without another word: the file is written now.
    prefs_->Save();
}

void GameHost::Quit() {
    if (quit_) {
        return;
    }
    // Set before the engine quits, so a quit hook that calls back into Quit returns at once.
    quit_ = true;
    engine_->Quit();
}

void GameHost::PauseOnBackground(wr::SdlBackend& backend) {
    // Captures nothing and looks up the UI and engine on each call, so it holds no pointer that
    // could go stale. Coming back to the foreground returns early, and a time scale of 0 means
    // time is already stopped.
    backend.SetBackgroundListener([](bool background) {
        UIManager* ui = UIManager::Instance();
        wr::Engine* engine = wr::Engine::Current();
        if (!background || ui == nullptr || engine == nullptr || ui->PauseIconObject == nullptr ||
            !ui->PauseIconObject->ActiveInHierarchy() || engine->GetTime().timeScale == 0.0f) {
            return;
        }
        ui->PauseGame();
    });
}

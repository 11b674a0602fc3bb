#include "app/ScreenshotTour.h"

#include <SDL.h>

#include <system_error>

#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"
#include "ui/UIManager.h"

namespace {

using Mode = GameManager::InGameMode;

constexpr double kFrame = 1.0 / 60.0;

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// The window losing or regaining focus, as the window system reports it.
void PushFocus(wr::SdlBackend& backend, bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SDL_GetWindowID(backend.Window());
    SDL_PushEvent(&event);
}

// One scene of the game on the window's backend, stepped at a steady 60 frames a second.
class Visit {
public:
    Visit(wr::SdlBackend& backend, const std::filesystem::path& assets, bool tutorialDone,
          int language)
        : backend_(backend), resources_(assets / "Resources") {
        if (tutorialDone) {
            prefs_.SetInt("IsTutoralClear", 1);
        }
        prefs_.SetInt(LocalizationDataManager::kLanguageKey, language);
        engine_ = std::make_unique<wr::Engine>(
            backend, wr::Engine::Services{&prefs_, &resources_, nullptr, 7});
        backend.SyncScreen(*engine_);
        SceneBuilder::Build(*engine_, {});
    }
    ~Visit() { engine_->Quit(); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_->RunFrame(kFrame);
        }
    }
    // Steps until `done` holds, at most `limit` frames; false when it never did.
    template <typename Done>
    bool StepUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            Step();
        }
        return done();
    }
    GameManager& Game() { return *GameManager::Instance(); }
    UIManager& Ui() { return *UIManager::Instance(); }
    bool ReachMenu() {
        return StepUntil([&] { return Game().inGameMode == Mode::MENU; });
    }
    // From the menu through the start button's operation into stage play.
    bool ReachStage() {
        if (!ReachMenu()) {
            return false;
        }
        Ui().StartGame();
        return StepUntil([&] { return Game().inGameMode == Mode::NORMAL_GAME; });
    }
    // Runs to the right for a while with the keyboard, so the field fills with enemies.
    void PlayABit() {
        PushKey(SDLK_d, true);
        Step(40);
        PushKey(SDLK_d, false);
        PushKey(SDLK_a, true);
        Step(30);
        PushKey(SDLK_a, false);
        Step(20);
    }
    bool Shoot(const std::filesystem::path& file) {
        const int before = backend_.ScreenshotsWritten();
        backend_.RequestScreenshot(file);
        Step();
        return backend_.ScreenshotsWritten() == before + 1;
    }

private:
    wr::SdlBackend& backend_;
    wr::MemoryPreferenceStore prefs_;
    wr::FolderResourceStore resources_;
    std::unique_ptr<wr::Engine> engine_;
};

}  // namespace

ScreenshotTour::ScreenshotTour(wr::SdlBackend& backend, std::filesystem::path assetsDir,
                               std::filesystem::path outputDir)
    : backend_(backend), assetsDir_(std::move(assetsDir)), outputDir_(std::move(outputDir)) {}

const std::vector<std::string>& ScreenshotTour::ScreenNames() {
    static const std::vector<std::string> names = {
        "loading",  "menu",     "tutorial", "play",    "stage-ready", "note", "pause",
        "gameover", "settings", "records",  "credits", "popup",       "ad"};
    return names;
}

bool ScreenshotTour::Run() {
    std::error_code error;
    std::filesystem::create_directories(outputDir_, error);
    if (error) {
        wr::Log::Error("The screenshot folder " + outputDir_.string() +
                       " could not be made: " + error.message());
        return false;
    }
    bool all = true;
    for (const char* language : {"en", "ko"}) {
        for (const std::string& screen : ScreenNames()) {
            all = Take(screen, language) && all;
        }
    }
    return all;
}

bool ScreenshotTour::Take(const std::string& screen, const std::string& language) {
    Shot shot{screen, language, outputDir_ / (screen + "-" + language + ".png"), false};
    const int code =
        language == "ko" ? LocalizationDataManager::kKorean : LocalizationDataManager::kEnglish;
    const bool tutorialDone = screen != "tutorial" && screen != "popup";
    Visit visit(backend_, assetsDir_, tutorialDone, code);
    bool reached = true;
    if (screen == "loading") {
        visit.Step();
    } else if (screen == "menu" || screen == "settings" || screen == "records" ||
               screen == "credits") {
        reached = visit.ReachMenu();
        visit.Step(30);
    } else if (screen == "tutorial") {
        reached = visit.ReachMenu();
        visit.Ui().StartGame();  // a fresh player: the start button opens the tutorial
        visit.Step(120);
        reached = reached && visit.Game().inGameMode == Mode::TUTORIAL;
    } else if (screen == "popup") {
        // The tutorial's picture popup, opened through the operation the tutorial calls.
        reached = visit.ReachMenu();
        visit.Ui().StartGame();
        visit.Step(30);
        visit.Ui().OpenPopup("Tutorial_Clear", "", [] {});
        visit.Step(10);
        reached = reached && visit.Ui().PopupOn();
    } else if (screen == "stage-ready") {
        reached = visit.ReachMenu();
        visit.Ui().StartGame();
        visit.Step(2);
        reached = reached && visit.Ui().ReadyPanelOn();
    } else if (screen == "play" || screen == "pause" || screen == "gameover" || screen == "ad" ||
               screen == "note") {
        reached = visit.ReachStage();
        visit.PlayABit();
        if (screen == "pause") {
            // The window losing focus pauses the game as its pause button does.
            PushFocus(backend_, false);
            visit.Step(5);
        } else if (screen == "gameover" || screen == "ad") {
            visit.Game().SetGameOver();
            visit.Step(30);
            if (screen == "ad") {
                visit.Ui().RestartGame_Ads();
                visit.Step(60);
            }
        } else if (screen == "note") {
            visit.Game().SetNoteMode();
            visit.Step(90);
        }
    }
    if (!reached) {
        wr::Log::Warning("Screenshot " + screen + "-" + language +
                         ": the game did not reach the screen; taken as it stands");
    }
    shot.written = visit.Shoot(shot.file);
    if (screen == "pause") {
        PushFocus(backend_, true);
        visit.Step();
    }
    shots_.push_back(shot);
    return shot.written;
}

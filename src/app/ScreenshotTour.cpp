#include "app/ScreenshotTour.h"

#include "app/GameHost.h"
#include "app/ScreenshotWriter.h"
#include "app/WindowDriver.h"

#include <SDL.h>

#include <algorithm>
#include <system_error>

#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

using Mode = GameManager::InGameMode;

// One scene of the game on the window's backend, played by script.
class Visit {
public:
    Visit(wr::SdlBackend& backend, const std::filesystem::path& assets, bool tutorialDone,
          bool records, int language)
        : backend_(backend), resources_(assets / "Resources") {
        if (tutorialDone) {
            prefs_.SetInt("IsTutoralClear", 1);
        }
        if (tutorialDone && records) {
            // A player with a few runs behind them, so the records have something to list.
            prefs_.SetString(GameManager::kKeyScores, "4820,7,3150,5,2200,4,960,2,340,1");
        }
        prefs_.SetInt(LocalizationDataManager::kLanguageKey, language);
        engine_ = std::make_unique<wr::Engine>(
            backend, wr::Engine::Services{&prefs_, &resources_, nullptr, 7});
        backend.SyncScreen(*engine_);
        GameHost::PauseOnBackground(backend);
        SceneBuilder::Build(*engine_, {});
        drive_ = std::make_unique<WindowDriver>(*engine_, backend);
    }
    ~Visit() {
        engine_->Quit();
        backend_.SetBackgroundListener({});
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    WindowDriver& Drive() { return *drive_; }
    GameManager& Game() { return *GameManager::Instance(); }
    UIManager& Ui() { return *UIManager::Instance(); }
    bool ReachMenu() {
        return drive_->StepUntil([&] { return Game().inGameMode == Mode::MENU; }) &&
               drive_->StepUntil([&] { return drive_->Showing("MainMenu/StartButton"); });
    }
    // From the menu through its start button into stage play.
    bool ReachStage() {
        return ReachMenu() && drive_->ClickOn("MainMenu/StartButton") &&
               drive_->StepUntil([&] { return Game().inGameMode == Mode::NORMAL_GAME; }, 30);
    }
    // Runs right and left with the keyboard for a while, so enemies fill the field.
    void PlayABit() {
        WindowDriver::PushKey(SDLK_d, true);
        drive_->Step(40);
        WindowDriver::PushKey(SDLK_d, false);
        WindowDriver::PushKey(SDLK_a, true);
        drive_->Step(30);
        WindowDriver::PushKey(SDLK_a, false);
        drive_->Step(20);
    }
    bool Shoot(const std::filesystem::path& file) {
        const int before = backend_.ScreenshotsWritten();
        backend_.RequestScreenshot(file);
        drive_->Step();
        return backend_.ScreenshotsWritten() == before + 1;
    }

private:
    wr::SdlBackend& backend_;
    wr::MemoryPreferenceStore prefs_;
    wr::FolderResourceStore resources_;
    std::unique_ptr<wr::Engine> engine_;
    std::unique_ptr<WindowDriver> drive_;
};

}  // namespace

ScreenshotTour::ScreenshotTour(wr::SdlBackend& backend, std::filesystem::path assetsDir,
                               std::filesystem::path outputDir)
    : backend_(backend), assetsDir_(std::move(assetsDir)), outputDir_(std::move(outputDir)) {}

const std::vector<std::string>& ScreenshotTour::ScreenNames() {
    static const std::vector<std::string> names = {
        "loading",  "menu",           "menu-keys", "tutorial", "play",     "stage-ready",
        "note",     "pause",          "countdown", "death",    "gameover", "gameover-best",
        "settings", "calibration",    "records",   "credits",  "popup",    "note-guide",
        "ad",       "tutorial-touch", "note-touch"};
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
    // The pictures are all the tour wants: the hundreds of frames stepped to reach each screen
    // would cost the software renderer nearly all of the tour's time.
    backend_.DrawOnlyScreenshots(true);
    ScreenshotWriter writer;
    backend_.SetScreenshotSink(
        [&writer](const std::filesystem::path& file, wr::SdlBackend::Pixels pixels) {
            writer.Write(file, std::move(pixels));
        });
    for (const char* language : {"en", "ko"}) {
        for (const std::string& screen : ScreenNames()) {
            Take(screen, language);
        }
    }
    backend_.SetScreenshotSink({});
    backend_.DrawOnlyScreenshots(false);
    // A shot counts once its file is there, not when its pixels were handed to the writer.
    for (const ScreenshotWriter::Result& result : writer.Finish()) {
        for (Shot& shot : shots_) {
            if (shot.file == result.file) {
                shot.written = shot.written && result.written;
            }
        }
        if (!result.written) {
            wr::Log::Error("Screenshot " + result.file.string() +
                           " could not be written: " + result.error);
        }
    }
    return std::all_of(shots_.begin(), shots_.end(), [](const Shot& shot) { return shot.written; });
}

void ScreenshotTour::Take(const std::string& screen, const std::string& language) {
    Shot shot{screen, language, outputDir_ / (screen + "-" + language + ".png"), false};
    const int code =
        language == "ko" ? LocalizationDataManager::kKorean : LocalizationDataManager::kEnglish;
    const bool tutorialDone = screen != "tutorial" && screen != "tutorial-touch" &&
                              screen != "popup" && screen != "note-guide";
    // A first run beats no records: the card's new-best banner.
    Visit visit(backend_, assetsDir_, tutorialDone, screen != "gameover-best", code);
    WindowDriver& drive = visit.Drive();
    bool reached = true;
    if (screen == "loading") {
        // The built-in tables load inside the first frame, so the tour holds the panel up as
        // a slow download would leave it, part way.
        reached = visit.ReachMenu();
        visit.Ui().SetLoadingPanel(true);
        visit.Ui().SetLoadingProgressbar(2.0f / 3.0f);
        drive.Step(5);
    } else if (screen == "menu") {
        reached = visit.ReachMenu();
        drive.Step(30);
    } else if (screen == "menu-keys") {
        // The focus of the keys: shown by the first arrow, moved by the next.
        reached = visit.ReachMenu();
        for (const SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT}) {
            WindowDriver::PushKey(key, true);
            drive.Step(2);
            WindowDriver::PushKey(key, false);
            drive.Step(2);
        }
        drive.Step(10);
    } else if (screen == "settings" || screen == "records" || screen == "credits") {
        const char* button = screen == "settings"  ? "MainMenu/SettingsButton"
                             : screen == "records" ? "MainMenu/RecordsButton"
                                                   : "MainMenu/CreditsButton";
        const char* panel = screen == "settings"  ? "SettingsPanel"
                            : screen == "records" ? "RecordPanel"
                                                  : "CreditPanel";
        reached = visit.ReachMenu() && drive.ClickOn(button);
        drive.Step(20);
        reached = reached && drive.Showing(panel);
    } else if (screen == "calibration") {
        // The timing calibration over the settings, a few taps in. A tap is a note key: Space
        // presses the focused control, which would close the panel.
        reached = visit.ReachMenu() && drive.ClickOn("MainMenu/SettingsButton");
        drive.Step(10);
        reached = reached && drive.ClickOn("SettingsPanel/Box/CalibrateButton");
        for (int tap = 0; tap < 3; ++tap) {
            drive.Step(27);
            WindowDriver::PushKey(SDLK_LEFT, true);
            drive.Step();
            WindowDriver::PushKey(SDLK_LEFT, false);
        }
        drive.Step(2);
        reached = reached && drive.Showing("CalibrationPanel");
    } else if (screen == "tutorial" || screen == "tutorial-touch") {
        // A fresh player: the start button opens the tutorial and its movement guide. The touch
        // player's guide is worded for the stick, and a hand shows the drag.
        reached = visit.ReachMenu() && drive.ClickOn("MainMenu/StartButton");
        if (screen == "tutorial-touch") {
            InputManager::Instance()->inputType = InputManager::InputType::MobileTouch;
        }
        drive.Step(90);
        reached = reached && visit.Game().inGameMode == Mode::TUTORIAL;
    } else if (screen == "note-touch") {
        // Note mode for a touch player: the two tap pads.
        reached = visit.ReachStage();
        visit.PlayABit();
        InputManager::Instance()->inputType = InputManager::InputType::MobileTouch;
        visit.Game().SetNoteMode();
        drive.Step(60);
    } else if (screen == "note-guide") {
        // The tutorial's note-mode guide, which names the keys of the input source in use (the
        // tour plays by the keyboard); its lesson is reached by the tutorial's own step.
        reached = visit.ReachMenu() && drive.ClickOn("MainMenu/StartButton");
        drive.Step(30);
        TutorialManager::Instance()->SetNoteMode();
        reached = drive.StepUntil([&] { return visit.Ui().PopupOn(); }, 180) && reached;
        drive.Step(10);
    } else if (screen == "popup") {
        // The tutorial's first picture popup, opened by the operation the tutorial calls when
        // its lesson is done (reaching it by play takes a minute of dodging).
        reached = visit.ReachMenu() && drive.ClickOn("MainMenu/StartButton");
        drive.Step(30);
        visit.Ui().OpenPopup("Tutorial_Clear",
                             LocalizationDataManager::Instance()->GetLocalizationData(20002),
                             [] {});
        drive.Step(10);
        reached = reached && visit.Ui().PopupOn();
    } else {
        reached = visit.ReachStage();
        visit.PlayABit();
        if (screen == "pause") {
            // The pause button, clicked.
            reached = drive.ClickOn("PauseButton") && reached;
            drive.Step(5);
            reached = reached && drive.Showing("PausePanel");
        } else if (screen == "countdown") {
            // Resumed from the pause panel: the first number, settled after its pop.
            reached = drive.ClickOn("PauseButton") && reached;
            drive.Step(5);
            reached = drive.ClickOn("PausePanel/Box/ResumeButton") && reached;
            drive.Step(15);
            reached = reached && visit.Ui().CountdownRunning();
        } else if (screen == "note" || screen == "stage-ready") {
            // Note mode comes with the note item; the game's operation stands in for the catch.
            visit.Game().SetNoteMode();
            // Tapped in time for a few notes, so that grades and the combo show.
            NoteChecker* checker = visit.Game().noteChecker.Get();
            int taps = 0;
            for (int frame = 0; frame < 400 && taps < 4 && checker != nullptr; ++frame) {
                drive.Step();
                for (const bool left : {true, false}) {
                    const NoteObject* note = left ? checker->LeftObject() : checker->RightObject();
                    if (note != nullptr && note->Owner().Position().y < -1.55f &&
                        !checker->IsPenaltyTime()) {
                        const SDL_Keycode key = left ? SDLK_LEFT : SDLK_RIGHT;
                        WindowDriver::PushKey(key, true);
                        drive.Step();
                        WindowDriver::PushKey(key, false);
                        ++taps;
                    }
                }
            }
            drive.Step(4);
            reached = reached && visit.Game().inGameMode == Mode::NOTE_GAME;
            if (screen == "stage-ready") {
                // What note mode's finish does once the last note has fallen through.
                if (NoteChecker* notes = visit.Game().noteChecker.Get()) {
                    notes->AllClearNoteObject();
                }
                visit.Game().GotoNextStage();
                drive.Step(10);
                reached = reached && visit.Ui().ReadyPanelOn();
            }
        } else if (screen == "gameover" || screen == "ad" || screen == "death" ||
                   screen == "gameover-best") {
            if (screen == "gameover-best") {
                visit.Ui().isAdsReady = [] { return false; };  // the card without the video
            }
            // Nobody dodges: the next enemy that reaches the cat ends the run.
            reached = reached && drive.StepUntil([&] { return visit.Game().isGameOver; }, 3600);
            // The beat of the death (slow motion, shake, flash), then the card.
            drive.Step(screen == "death" ? 4 : 60);
            reached = reached && (screen == "death" ? visit.Ui().DeathBeatRunning()
                                                    : visit.Ui().GameOverPanelOn());
            if (screen == "ad") {
                reached = drive.ClickOn("GameOverPanel/Box/AdsRetryButton") && reached;
                drive.Step(60);
            }
        }
    }
    if (!reached) {
        wr::Log::Warning("Screenshot " + screen + "-" + language +
                         ": the game did not reach the screen; taken as it stands");
    }
    shot.written = visit.Shoot(shot.file);
    shots_.push_back(shot);
}

#pragma once

#include <string>

namespace wr {
class Engine;
class SceneObject;
}  // namespace wr

#include "input/InputManager.h"
#include "scene/UIBuilder.h"

class GameManager;
class PoolManager;
class UIManager;

// Builds the main scene: the same objects for the window, the browser and the headless tests.
// Each subsystem adds its objects in a step of its own; all steps run inside one scene build,
// so every scene-set field is in place before any creation hook reads it, and the hooks then
// run in creation order. GameManager comes last: its creation step starts the app and expects
// the rest of the scene to exist.
class SceneBuilder {
public:
    struct Options {
        // The stage of the first run after start-up.
        int startStage = 1;
        // Keyboard on the desktop, the on-screen controls in a phone's browser.
        InputManager::InputType inputType = InputManager::InputType::MouseAndKeyboard;
        // Follow the device the player uses (a window or a page), from `inputType` on.
        bool followDevice = false;
        // The rewarded video: the game's id at the service, the service's name in its log
        // lines, and the built-in service's switches for trying a missing or failing video.
        std::string adGameId = "4271953";
        std::string adServiceName = "WhiskerAds";
        bool adReady = true;
        bool adFailing = false;
    };

    static void Build(wr::Engine& engine, const Options& options);

private:
    explicit SceneBuilder(wr::Engine& engine) : engine_(engine), ui_(engine) {}

    void BuildInput();
    void BuildCamera();
    void BuildGround();
    void BuildPlayer();
    void BuildSpawner();
    void BuildNoteMode();
    void BuildManagers();
    void BuildSound();
    void BuildAds(const Options& options);
    void BuildPools(PoolManager& pools);
    void BuildGameManager(const Options& options);

    wr::Engine& engine_;
    UIBuilder ui_;
    InputManager::InputType inputType_ = InputManager::InputType::MouseAndKeyboard;
    bool followDevice_ = false;
    wr::SceneObject* spawner_ = nullptr;
    wr::SceneObject* noteChecker_ = nullptr;
    UIManager* uiManager_ = nullptr;
};

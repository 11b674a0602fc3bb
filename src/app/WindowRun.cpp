#include "app/WindowRun.h"

#include <SDL.h>

#include <cstdio>

#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/curl/CurlWebClient.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHost.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "scene/SceneBuilder.h"

namespace {

using Input = WindowRunOptions::Input;

InputManager::InputType ToInputType(Input input) {
    switch (input) {
        case Input::Controller:
            return InputManager::InputType::Controller;
        case Input::Touch:
            return InputManager::InputType::MobileTouch;
        case Input::Keyboard:
        default:
            return InputManager::InputType::MouseAndKeyboard;
    }
}

// A touch screen gives touch, a connected controller the controller, otherwise the keyboard;
// touching the screen or plugging a controller in (or pressing one of its buttons) switches.
Input ChooseInput(wr::SdlDevices& devices) {
    switch (devices.LastUsed()) {
        case wr::SdlDevices::Kind::Touch:
            return Input::Touch;
        case wr::SdlDevices::Kind::Controller:
            return Input::Controller;
        case wr::SdlDevices::Kind::Keyboard:
        default:
            return Input::Keyboard;
    }
}

std::filesystem::path FindFont(const std::filesystem::path& assets) {
    const std::filesystem::path candidates[] = {
        assets / "fonts" / "NanumGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    };
    std::error_code error;
    for (const auto& path : candidates) {
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

std::filesystem::path PreferencePath(const WindowRunOptions& options) {
    if (!options.prefsPath.empty()) {
        return options.prefsPath;
    }
    char* folder = SDL_GetPrefPath("whisker-rain", "whisker-rain");
    if (folder == nullptr) {
        return "whisker-rain.prefs";
    }
    std::filesystem::path path = std::filesystem::path(folder) / "prefs.txt";
    SDL_free(folder);
    return path;
}

}  // namespace

std::optional<WindowRunOptions::Input> ParseInputName(const std::string& name) {
    if (name == "keyboard") {
        return Input::Keyboard;
    }
    if (name == "controller") {
        return Input::Controller;
    }
    if (name == "touch") {
        return Input::Touch;
    }
    return std::nullopt;
}

int RunWindow(const WindowRunOptions& options) {
    wr::SdlBackend::Options window;
    window.fullscreen = options.fullscreen;
    window.spriteFolder = options.assetsDir / "sprites";
    window.fontFile = FindFont(options.assetsDir);
    window.soundFolders = {options.assetsDir / "sounds"};
    if (!options.generatedAssetsDir.empty()) {
        window.soundFolders.push_back(options.generatedAssetsDir / "sounds");
    }
    wr::SdlBackend backend(window);
    if (!backend.Ok()) {
        std::fprintf(stderr, "whisker-rain: %s\n", backend.Error().c_str());
        return 1;
    }
    wr::FilePreferenceStore prefs(PreferencePath(options));
    wr::FolderResourceStore resources(options.assetsDir / "Resources");
    wr::CurlWebClient web;
    wr::Engine engine(backend, {&prefs, &resources, &web, options.seed});

    Input input = Input::Keyboard;
    if (options.input) {
        input = *options.input;
    } else if (SDL_GetNumTouchDevices() > 0) {
        input = Input::Touch;
    } else if (SDL_NumJoysticks() > 0) {
        input = Input::Controller;
    }
    backend.Devices().SetLastUsed(input == Input::Touch        ? wr::SdlDevices::Kind::Touch
                                  : input == Input::Controller ? wr::SdlDevices::Kind::Controller
                                                               : wr::SdlDevices::Kind::Keyboard);
    SceneBuilder::Options scene;
    scene.inputType = ToInputType(input);
    SceneBuilder::Build(engine, scene);

    wr::SdlHost::Run(engine, backend, [&](int frame) {
        if (!options.input) {
            const Input wanted = ChooseInput(backend.Devices());
            if (wanted != input) {
                input = wanted;
                if (InputManager* manager = InputManager::Instance()) {
                    manager->inputType = ToInputType(input);
                }
            }
        }
        return options.maxFrames < 0 || frame < options.maxFrames;
    });
    engine.Quit();
    return 0;
}

// The browser's side of GameHost: the page's animation callback drives the loop one frame at a
// time, the page says when it is hidden, shown or closed, the preference file lives in
// IndexedDB through the file system the page mounts at /prefs, and downloads go through fetch.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "game/InGameModeName.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/fetch/FetchWebClient.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/SdlBackend.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kAssets = "/assets";

// The page's safe-area insets in CSS pixels (window points), from its env(safe-area-inset-*).
wr::SdlBackend::Insets PageSafeInsets() {
    wr::SdlBackend::Insets insets;
    insets.left = static_cast<float>(EM_ASM_DOUBLE({ return window.wrSafeArea()[0]; }));
    insets.top = static_cast<float>(EM_ASM_DOUBLE({ return window.wrSafeArea()[1]; }));
    insets.right = static_cast<float>(EM_ASM_DOUBLE({ return window.wrSafeArea()[2]; }));
    insets.bottom = static_cast<float>(EM_ASM_DOUBLE({ return window.wrSafeArea()[3]; }));
    return insets;
}

bool PageHasTouch() {
    return EM_ASM_INT(
               { return ('ontouchstart' in window) || navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
}

GameHost::Setup WebSetup(const std::string& prefsPath, wr::WebClient* web) {
    GameHost::Setup setup;
    setup.backend.spriteFolder = std::string(kAssets) + "/sprites";
    setup.backend.fontFile = std::string(kAssets) + "/fonts/NanumGothic.ttf";
    setup.backend.soundFolders = {std::string(kAssets) + "/sounds"};
    setup.backend.safeInsets = &PageSafeInsets;
    setup.prefsPath = prefsPath;
    // The file system is in memory: each write is copied to IndexedDB to outlive the page.
    setup.prefsOptions.afterWrite = [] {
        EM_ASM({
            if (Module.wrSyncPrefs)
                Module.wrSyncPrefs();
        });
    };
    setup.resourcesDir = std::string(kAssets) + "/Resources";
    setup.web = web;
    // Touch on a touch screen, keyboard and mouse otherwise, then whatever the player uses.
    setup.firstDevice = [] {
        return PageHasTouch() ? wr::InputDevice::Touch : wr::InputDevice::Keyboard;
    };
    return setup;
}

struct WebGame {
    explicit WebGame(const std::string& prefsPath) : host(WebSetup(prefsPath, &web)) {}

    wr::FetchWebClient web;
    GameHost host;
    double lastFrameMs = 0.0;
    bool menuReported = false;
    std::string json;
};

WebGame* game = nullptr;

// A manager of the scene, or null; unlike Instance() it never makes one, and needs no frame.
template <class T>
T* Find() {
    return game->host.Engine().GetScene().FindComponent<T>(true);
}

void Frame(void*) {
    const double now = emscripten_get_now();
    const double delta = game->lastFrameMs == 0.0 ? 0.0 : (now - game->lastFrameMs) / 1000.0;
    game->lastFrameMs = now;
    if (!game->host.Frame(delta)) {
        emscripten_cancel_main_loop();
        return;
    }

    if (!game->menuReported) {
        const GameManager* manager = Find<GameManager>();
        if (manager != nullptr && manager->inGameMode == GameManager::InGameMode::MENU) {
            game->menuReported = true;
            EM_ASM({
                if (Module.wrOnMenu)
                    Module.wrOnMenu();
            });
        }
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendField(std::string& out, const char* name, int value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

}  // namespace

extern "C" {

// The page calls this when it is hidden (1) or shown again (0), and when it is closed: the
// game pauses as with its pause button and the settings are written out.
EMSCRIPTEN_KEEPALIVE void wr_set_hidden(int hidden) {
    if (game != nullptr) {
        game->host.SetBackground(hidden != 0);
    }
}

// The game's own state for the page and its tests, as JSON: mode, stage, score, jelly, the
// tutorial, the popup, the settings, the screen, and what was drawn last frame.
EMSCRIPTEN_KEEPALIVE const char* wr_state_json() {
    if (game == nullptr) {
        return "null";
    }
    std::string& out = game->json;
    out.clear();
    out += '{';
    const GameManager* manager = Find<GameManager>();
    if (manager != nullptr) {
        out += "\"mode\":";
        AppendJsonString(out, InGameModeName(manager->inGameMode));
        out += ',';
        AppendField(out, "stage", manager->currentStage);
        AppendField(out, "score", manager->Score());
        AppendField(out, "jelly", manager->Jelly());
        AppendField(out, "bgmOn", manager->IsBGMOn() ? 1 : 0);
        AppendField(out, "soundOn", manager->IsSoundOn() ? 1 : 0);
    }
    if (const TutorialManager* tutorial = Find<TutorialManager>()) {
        AppendField(out, "tutorialState", static_cast<int>(tutorial->State()));
        AppendField(out, "tutorialRight", tutorial->RightMovePassed() ? 1 : 0);
        AppendField(out, "tutorialLeft", tutorial->LeftMovePassed() ? 1 : 0);
    }
    if (const UIManager* ui = Find<UIManager>()) {
        AppendField(out, "menuOn", ui->MainMenuOn() ? 1 : 0);
        AppendField(out, "popupOn", ui->PopupOn() ? 1 : 0);
        const bool paused =
            (ui->PausePanelObject != nullptr && ui->PausePanelObject->ActiveInHierarchy()) ||
            ui->TutorialPausePanelOn();
        AppendField(out, "pausePanelOn", paused ? 1 : 0);
        out += "\"popupText\":";
        AppendJsonString(out, ui->PopupText());
        out += ',';
    }
    if (const LocalizationDataManager* text = Find<LocalizationDataManager>()) {
        AppendField(out, "language", text->CurrentLanguage());
    }
    const wr::Screen& screen = game->host.Engine().GetScreen();
    AppendField(out, "screenWidth", screen.width);
    AppendField(out, "screenHeight", screen.height);
    char safe[160];
    std::snprintf(safe, sizeof safe, "\"safeArea\":[%.1f,%.1f,%.1f,%.1f],",
                  static_cast<double>(screen.safeArea.x), static_cast<double>(screen.safeArea.y),
                  static_cast<double>(screen.safeArea.width),
                  static_cast<double>(screen.safeArea.height));
    out += safe;
    AppendField(out, "frame", static_cast<int>(game->host.Engine().GetTime().frameCount));
    char scale[48];
    std::snprintf(scale, sizeof scale, "\"timeScale\":%.3f,",
                  static_cast<double>(game->host.Engine().GetTime().timeScale));
    out += scale;
    AppendField(out, "background", game->host.Backend().InBackground() ? 1 : 0);
    // Boxes in screen pixels, origin at the bottom left, in drawing order.
    out += "\"drawn\":[";
    bool first = true;
    for (const wr::RenderItem& item : game->host.Engine().GetRenderList().Items()) {
        if (!first) {
            out += ',';
        }
        first = false;
        char box[160];
        std::snprintf(box, sizeof box, "{\"kind\":\"%s\",\"box\":[%.1f,%.1f,%.1f,%.1f],\"name\":",
                      item.kind == wr::RenderItem::Kind::Sprite ? "sprite" : "text",
                      static_cast<double>(item.box.x), static_cast<double>(item.box.y),
                      static_cast<double>(item.box.width), static_cast<double>(item.box.height));
        out += box;
        AppendJsonString(out, item.objectName);
        char color[96];
        std::snprintf(color, sizeof color, ",\"color\":[%.3f,%.3f,%.3f,%.3f]",
                      static_cast<double>(item.color.r), static_cast<double>(item.color.g),
                      static_cast<double>(item.color.b), static_cast<double>(item.color.a));
        out += color;
        if (item.kind == wr::RenderItem::Kind::Sprite) {
            out += ",\"sprite\":";
            AppendJsonString(out, item.sprite);
        }
        if (item.kind == wr::RenderItem::Kind::Text) {
            out += ",\"text\":";
            AppendJsonString(out, item.text);
        }
        out += '}';
    }
    out += "]}";
    return out.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string prefsPath = "/prefs/whisker-rain.prefs";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--prefs") == 0) {
            prefsPath = argv[++i];
        }
    }
    game = new WebGame(prefsPath);  // lives as long as the page
    if (!game->host.Ok()) {
        wr::Log::Error("The game could not start: " + game->host.Error());
        return 1;
    }
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
    return 0;
}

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
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/fetch/FetchWebClient.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/text/JsonWriter.h"
#include "scene/GameSnapshot.h"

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
    // Other tabs of the game share the file: each write merges this tab's changes onto the
    // latest copy any tab stored.
    setup.prefsOptions.beforeWrite = [] {
        EM_ASM({
            if (Module.wrBeforePrefsWrite)
                Module.wrBeforePrefsWrite();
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

}  // namespace

extern "C" {

// The page calls this when it is hidden (1) or shown again (0), and when it is closed: the
// game pauses as with its pause button and the settings are written out.
EMSCRIPTEN_KEEPALIVE void wr_set_hidden(int hidden) {
    if (game != nullptr) {
        game->host.SetBackground(hidden != 0);
    }
}

// The page calls this when the browser takes the canvas's graphics context (1) and when it
// gives it back (0), empty: the game draws nothing between, then makes its renderer again.
EMSCRIPTEN_KEEPALIVE void wr_graphics_lost(int lost) {
    if (game == nullptr) {
        return;
    }
    if (lost != 0) {
        game->host.Backend().GraphicsLost();
    } else {
        game->host.Backend().GraphicsRestored();
    }
}

// The game's own state for the page and its tests, as JSON: the game's snapshot (mode, stage,
// score, jelly, the settings, the tutorial, the popup, the pause panel, the screen, the frame
// and its time scale), whether the page is in the background, and what was drawn last frame:
// enough of each item (turn, flips, text size and alignment, world or canvas, and the world's
// clip) that a page of its own can draw the same frame.
EMSCRIPTEN_KEEPALIVE const char* wr_state_json() {
    if (game == nullptr) {
        return "null";
    }
    std::string& out = game->json;
    out.clear();
    wr::JsonWriter json(out);
    json.BeginObject();
    GameSnapshot::Take(game->host.Engine()).WriteJson(json);
    json.Field("background", game->host.Backend().InBackground() ? 1 : 0);
    json.Field("graphicsLost", game->host.Backend().GraphicsLostNow() ? 1 : 0);
    const wr::RenderList& list = game->host.Engine().GetRenderList();
    json.Key("worldView")
        .BeginArray()
        .Fixed(list.WorldView().x, 1)
        .Fixed(list.WorldView().y, 1)
        .Fixed(list.WorldView().width, 1)
        .Fixed(list.WorldView().height, 1)
        .EndArray();
    // Boxes in screen pixels, origin at the top left, in drawing order.
    json.Key("drawn").BeginArray();
    for (const wr::RenderItem& item : list.Items()) {
        if (item.kind == wr::RenderItem::Kind::Group) {
            continue;  // draws nothing itself
        }
        const bool sprite = item.kind == wr::RenderItem::Kind::Sprite;
        json.BeginObject().Field("kind", sprite ? "sprite" : "text");
        json.Field("space", item.space == wr::RenderItem::Space::World ? "world" : "canvas");
        json.Key("box")
            .BeginArray()
            .Fixed(item.box.x, 1)
            .Fixed(item.box.y, 1)
            .Fixed(item.box.width, 1)
            .Fixed(item.box.height, 1)
            .EndArray();
        json.Field("name", item.objectName);
        json.Key("color")
            .BeginArray()
            .Fixed(item.color.r, 3)
            .Fixed(item.color.g, 3)
            .Fixed(item.color.b, 3)
            .Fixed(item.color.a, 3)
            .EndArray();
        if (sprite) {
            json.Field("sprite", item.sprite);
        } else {
            json.Field("text", item.text);
        }
        // Cut to the world's view (1: the world but for the scenery reaching into the bands)
        // or not (0), flips (x 1, y 2), turn, text size, alignment across and down, wrapping.
        json.Key("look")
            .BeginArray()
            .Int(item.space == wr::RenderItem::Space::World && !item.reachesBands ? 1 : 0)
            .Int((item.flipX ? 1 : 0) | (item.flipY ? 2 : 0))
            .Fixed(item.rotation, 2)
            .Fixed(item.fontPixels, 2)
            .Int(static_cast<int>(item.align))
            .Int(static_cast<int>(item.verticalAlign))
            .Int(item.wrap ? 1 : 0)
            .EndArray();
        json.EndObject();
    }
    json.EndArray().EndObject();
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

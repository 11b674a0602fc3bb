/*
 * Builds the scene on an engine without a window, steps it for the frames asked for, takes a
 * snapshot of the game state and prints either that state or what the last frame drew. Screen size
 * and safe area are set before the scene is built, and both outputs are written before the engine
 * quits. The exit code is settled last, from the snapshot. Results go to stdout and complaints to
 * stderr, so the output can be piped on its own.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/NetworkModule.h"
#include "game/GameManager.h"
#include "game/InGameModeName.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/RenderList.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/text/JsonWriter.h"
#include "scene/GameSnapshot.h"
#include "scene/SceneBuilder.h"

namespace {

// Doubling the backslash keeps the escapes unambiguous: a line break comes out as \n, while a
// backslash followed by the letter n comes out as \\n.
void PrintField(std::string_view text, std::FILE* to) {
    for (const char c : text) {
        switch (c) {
            case '\t':
                std::fputs("\\t", to);
                break;
            case '\n':
                std::fputs("\\n", to);
                break;
            case '\r':
                std::fputs("\\r", to);
                break;
            case '\\':
                std::fputs("\\\\", to);
                break;
            default: {
                // Other control bytes would reach the terminal as commands; bytes of letters
                // beyond ASCII are kept.
                const auto byte = static_cast<unsigned char>(c);
                // The test needs the unsigned value: where char is signed, a byte such as 0xC3 is
                // negative, would count as below 0x20 and would break up letters beyond ASCII.
                // Byte 0x1B prints as \x1B.
                if (byte < 0x20 || byte == 0x7F) {
                    std::fprintf(to, "\\x%02X", byte);
                } else {
                    std::fputc(c, to);
                }
            }
        }
    }
}

}  // namespace

void PrintRenderList(const wr::RenderList& list, std::FILE* to) {
    for (const wr::RenderItem& item : list.Items()) {
        if (item.kind == wr::RenderItem::Kind::Group) {
            continue;  // draws nothing itself
        }
        std::fputs(item.kind == wr::RenderItem::Kind::Sprite ? "sprite\t" : "text\t", to);
        PrintField(item.objectName, to);
        std::fprintf(to, "\t%d\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t", item.sortingLayer, item.order,
                     static_cast<double>(item.box.x), static_cast<double>(item.box.y),
                     static_cast<double>(item.box.width), static_cast<double>(item.box.height));
        // A sprite still gets this last column, empty, so its line ends in a tab and splits into
        // the same nine fields as a text.
        PrintField(item.kind == wr::RenderItem::Kind::Text ? item.text : std::string_view(), to);
        std::fputc('\n', to);
    }
}

int RunHeadless(const RunOptions& options) {
    const int frames = static_cast<int>(options.HeadlessFrames());
    wr::FilePreferenceStore prefs(options.prefsPath);
    wr::FolderResourceStore resources(options.assetsDir / "Resources");
    const std::unique_ptr<wr::WebClient> web = NetworkModule::MakeClient();
    // The engine is handed bare pointers, so the stores and the client are declared before it:
    // locals are destroyed in reverse order, and these outlive it.
    wr::HeadlessEngine headless({&prefs, &resources, web.get(), options.seed});
    // Set before the build: creation hooks already place things by the screen's size.
    wr::Screen& screen = headless.engine().GetScreen();
    screen.width = options.screenWidth;
    screen.height = options.screenHeight;
    const SafeAreaInsets& insets = options.safeArea;
    const float width = static_cast<float>(screen.width) - insets.left - insets.right;
    const float height = static_cast<float>(screen.height) - insets.top - insets.bottom;
    // Insets that meet or overlap are refused here, before any scene exists: 640 left and 640
    // right on a 1280 wide screen leave a width of 0.
    if (width <= 0.0f || height <= 0.0f) {
        std::fprintf(stderr, "--safe-area leaves nothing of the %dx%d screen\n", screen.width,
                     screen.height);
        return 2;
    }
    // The rectangle starts at the bottom left, so its y is the bottom inset. A 1280x720 screen
    // with left 40, top 0, right 40 and bottom 20 gives {40, 20, 1200, 700}.
    screen.safeArea = {insets.left, insets.bottom, width, height};
    SceneBuilder::Build(headless.engine(), {});
    headless.Step(frames);
    const GameSnapshot state = GameSnapshot::Take(headless.engine());
    if (options.dumpRender) {
        // One line of the state first; it has no tab, so readers of the items pass it over.
        std::string header;
        wr::JsonWriter json(header);
        json.BeginObject();
        state.WriteJson(json);
        json.EndObject();
        std::printf("# state %s\n", header.c_str());
        PrintRenderList(headless.engine().GetRenderList(), stdout);
    } else {
        std::printf("frames %d\nmode %.*s\nstage %d\nscore %d\njelly %d\n", frames,
                    static_cast<int>(state.mode.size()), state.mode.data(), state.stage,
                    state.score, state.jelly);
    }
    // Comes after the printing, which still reads the render list from the running engine.
    headless.engine().Quit();
    // Tables that never loaded (a wrong assets folder, a missing table) leave the game on the
    // loading screen for good: a run that looks finished but never reached the menu.
    if (state.mode == InGameModeName(GameManager::InGameMode::TABLE_LOAD)) {
        std::fprintf(stderr,
                     "headless: start-up never left table loading in %d frames; are the tables "
                     "in %s?\n",
                     frames, (options.assetsDir / "Resources" / "Table").string().c_str());
        return 1;
    }
    return 0;
}

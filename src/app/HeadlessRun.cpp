#include "app/HeadlessRun.h"

#include <string_view>

#include "game/GameManager.h"
#include "game/InGameModeName.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/curl/CurlWebClient.h"
#include "platform/render/RenderList.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "scene/SceneBuilder.h"

namespace {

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
            default:
                std::fputc(c, to);
        }
    }
}

}  // namespace

void PrintRenderList(const wr::RenderList& list, std::FILE* to) {
    for (const wr::RenderItem& item : list.Items()) {
        std::fputs(item.kind == wr::RenderItem::Kind::Sprite ? "sprite\t" : "text\t", to);
        PrintField(item.objectName, to);
        std::fprintf(to, "\t%d\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t", item.sortingLayer, item.order,
                     static_cast<double>(item.box.x), static_cast<double>(item.box.y),
                     static_cast<double>(item.box.width), static_cast<double>(item.box.height));
        PrintField(item.kind == wr::RenderItem::Kind::Text ? item.text : std::string_view(), to);
        std::fputc('\n', to);
    }
}

int RunHeadless(const HeadlessRunOptions& options) {
    wr::FilePreferenceStore prefs(options.prefsPath);
    wr::FolderResourceStore resources(options.assetsDir / "Resources");
    wr::CurlWebClient web;
    wr::HeadlessEngine headless({&prefs, &resources, &web, options.seed});
    // Set before the build: creation hooks already place things by the screen's size.
    wr::Screen& screen = headless.engine().GetScreen();
    screen.width = options.screenWidth;
    screen.height = options.screenHeight;
    screen.safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                       static_cast<float>(screen.height)};
    SceneBuilder::Build(headless.engine(), {});
    headless.Step(options.frames);
    if (options.dumpRender) {
        PrintRenderList(headless.engine().GetRenderList(), stdout);
    } else {
        GameManager* game = GameManager::Instance();
        std::printf("frames %d\nmode %.*s\nstage %d\nscore %d\njelly %d\n", options.frames,
                    static_cast<int>(InGameModeName(game->inGameMode).size()),
                    InGameModeName(game->inGameMode).data(), game->currentStage, game->Score(),
                    game->Jelly());
    }
    headless.engine().Quit();
    return 0;
}

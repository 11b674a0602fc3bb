#include "app/HeadlessRun.h"

#include <cstdio>

#include "game/GameManager.h"
#include "game/InGameModeName.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/curl/CurlWebClient.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "scene/SceneBuilder.h"

int RunHeadless(const HeadlessRunOptions& options) {
    wr::FilePreferenceStore prefs(options.prefsPath);
    wr::FolderResourceStore resources(options.assetsDir / "Resources");
    wr::CurlWebClient web;
    wr::HeadlessEngine headless({&prefs, &resources, &web, options.seed});
    SceneBuilder::Build(headless.engine(), {});
    headless.Step(options.frames);
    GameManager* game = GameManager::Instance();
    std::printf("frames %d\nmode %.*s\nstage %d\nscore %d\njelly %d\n", options.frames,
                static_cast<int>(InGameModeName(game->inGameMode).size()),
                InGameModeName(game->inGameMode).data(), game->currentStage, game->Score(),
                game->Jelly());
    headless.engine().Quit();
    // Tables that never loaded (a wrong assets folder, a missing table) leave the game on the
    // loading screen for good: a run that looks finished but never reached the menu.
    if (game->inGameMode == GameManager::InGameMode::TABLE_LOAD) {
        std::fprintf(stderr,
                     "headless: start-up never left table loading in %d frames; are the tables "
                     "in %s?\n",
                     options.frames, (options.assetsDir / "Resources" / "Table").string().c_str());
        return 1;
    }
    return 0;
}

/*
 * Forwards the window run and the survival chart to functions in a separately loaded module, whose
 * table of function pointers is fetched anew for each call. Without the table, the window run logs
 * the reason and returns 1.
 */
#include "app/WindowModule.h"

#include "app/SharedModule.h"
#include "platform/core/Log.h"

const WindowModule::Api* WindowModule::Load(std::string& error) {
    return static_cast<const Api*>(
        SharedModule::Interface("the window module", kFile, kEntry, WR_WINDOW_MODULE_BUILD, error));
}

int WindowModule::RunWindow(const RunOptions& options) {
    std::string error;
    const Api* api = Load(error);
    if (api == nullptr) {
        wr::Log::Error(error + "; the game cannot open a window without it");
        return 1;
    }
    return api->runWindow(options);
}

bool WindowModule::WriteSurvivalChart(const std::filesystem::path& file,
                                      const std::vector<SurvivalChart::Curve>& curves,
                                      const std::filesystem::path& fontFile, std::string& error) {
    const Api* api = Load(error);
    // A failed load returns false with the reason left in `error` for the caller.
    return api != nullptr && api->writeSurvivalChart(file, curves, fontFile, error);
}

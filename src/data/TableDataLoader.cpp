#include "data/TableDataLoader.h"

#include <algorithm>
#include <cstdio>

#include "data/Config.h"
#include "game/GameManager.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/WebClient.h"

namespace {

TableDataLoader::Settings& MutableSettings() {
    static TableDataLoader::Settings settings;
    return settings;
}

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Scheme, then a host with an optional port and nothing else: no path, query or user part can
// slip into the request through the setting.
bool IsValidServiceBase(const std::string& base) {
    std::string rest;
    if (base.starts_with("https://")) {
        rest = base.substr(8);
    } else if (base.starts_with("http://")) {
        rest = base.substr(7);
    } else {
        return false;
    }
    if (rest.empty()) {
        return false;
    }
    for (char c : rest) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                        c == ']';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Spreadsheet exports may start with a byte-order mark; it would become part of the first
// column's name and break every row.
std::string WithoutByteOrderMark(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

std::string Describe(const wr::WebRequest& request) {
    if (!request.error.empty()) {
        return request.error;
    }
    if (request.isHttpError) {
        return "HTTP status " + std::to_string(request.responseCode);
    }
    return "transport failure";
}

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
    return text;
}

}  // namespace

TableDataLoader::Settings& TableDataLoader::GetSettings() {
    return MutableSettings();
}

void TableDataLoader::ResetSettings() {
    MutableSettings() = Settings{};
}

std::string TableDataLoader::BuildUrl(TableData::GoogleDocsID docsId) {
    const Settings& settings = GetSettings();
    if (!IsValidServiceBase(settings.serviceBase)) {
        wr::Log::Error("TableDataLoader: service address setting is not valid: " +
                       settings.serviceBase);
        return {};
    }
    bool keyOk = settings.docsKey.size() == 44;
    for (char c : settings.docsKey) {
        keyOk = keyOk && IsKeyCharacter(c);
    }
    if (!keyOk) {
        wr::Log::Error("TableDataLoader: document key setting is not 44 letters, digits, - or _");
        return {};
    }
    return settings.serviceBase + "/spreadsheet/pub?key=" + settings.docsKey +
           "&single=true&output=csv&gid=" + TableData::IdText(docsId);
}

std::filesystem::path TableDataLoader::SavePath(TableData::GoogleDocsID docsId) {
    std::filesystem::path folder = GetSettings().dataFolder;
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec) / "assets";
    }
    return folder / "Resources" / "Table" / (TableData::IdText(docsId) + ".csv");
}

void TableDataLoader::StartDownload(TableData::GoogleDocsID docsId, CallBack callBack,
                                    bool saveData) {
    GameManager* host = GameManager::Instance();
    if (host == nullptr) {
        wr::Log::Error("TableDataLoader: no engine to load table " + TableData::IdText(docsId));
        return;
    }
    TableDataLoader& loader = host->Owner().AddComponent<TableDataLoader>();
    loader.RequestToLoadGoogleDocs(docsId, std::move(callBack), saveData);
}

void TableDataLoader::RequestToLoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack,
                                              bool saveData) {
    if (Config::IsOnlineTableMode() || saveData) {
        routine = StartRoutine(LoadGoogleDocs(docsId, std::move(callBack), saveData));
        return;
    }
    LoadBuiltIn(docsId, callBack);
}

void TableDataLoader::LoadBuiltIn(TableData::GoogleDocsID docsId, const CallBack& callBack) {
    std::optional<std::string> text =
        GetEngine().Resources().LoadText("Table/" + TableData::IdText(docsId));
    if (!text) {
        wr::Log::Error(TableData::IdText(docsId) + " - local docs data could not loaded");
        return;
    }
    ParseAndCallBack(std::move(*text), callBack);
}

void TableDataLoader::ParseAndCallBack(std::string text, const CallBack& callBack) {
    data = std::make_unique<TableData>();
    data->LoadRawText(WithoutByteOrderMark(std::move(text)));
    if (callBack) {
        callBack(*data);
    }
}

wr::Routine TableDataLoader::LoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack,
                                            bool saveData) {
    const std::string id = TableData::IdText(docsId);
    const std::string url = BuildUrl(docsId);
    const int retries = std::max(0, GetSettings().retries);
    float delay = GetSettings().firstRetryDelaySeconds;
    std::shared_ptr<wr::WebRequest> request;
    for (int attempt = 0;; ++attempt) {
        wr::WebClient* web = GetEngine().Web();
        if (url.empty() || web == nullptr) {
            request = std::make_shared<wr::WebRequest>();
            request->isDone = true;
            request->isNetworkError = true;
            request->error = url.empty() ? "no valid address" : "downloads are not available";
        } else {
            request = web->Get(url);
            // A named awaiter: GCC 12 may destroy a temporary one twice across the suspension,
            // and this one holds a reference count.
            const wr::WaitForRequest untilDone{request};
            co_await untilDone;
        }
        if (!request->isNetworkError && !request->isHttpError) {
            break;
        }
        if (attempt == 0) {
            wr::Log::Error("Network Error");
        }
        const bool hopeless = url.empty() || web == nullptr;
        if (attempt >= retries || hopeless) {
            wr::Log::Warning("Table " + id + " download failed after " +
                             std::to_string(attempt + 1) + " attempts: " + Describe(*request));
            if (saveData) {
                wr::Log::Error("Table Save: " + id + " not written, the download failed");
            } else {
                wr::Log::Warning("Table " + id + " falls back to the built-in copy");
                LoadBuiltIn(docsId, callBack);
            }
            co_return;
        }
        wr::Log::Warning("Table " + id + " download failed (" + Describe(*request) + "), retry " +
                         std::to_string(attempt + 1) + " of " + std::to_string(retries) + " in " +
                         Seconds(delay) + " s");
        co_await wr::WaitForSecondsRealtime{delay};
        delay *= 2.0f;
    }
    if (saveData) {
        Save(docsId, request->text);
        co_return;
    }
    ParseAndCallBack(std::move(request->text), callBack);
}

void TableDataLoader::Save(TableData::GoogleDocsID docsId, const std::string& text) {
    const std::string clean = WithoutByteOrderMark(text);
    // A sign-in page or an empty answer must not replace a good built-in table.
    TableData check;
    check.LoadRawText(clean);
    if (check.dicTableData.empty()) {
        wr::Log::Error("Table Save: " + TableData::IdText(docsId) +
                       " not written, the download holds no table rows");
        return;
    }
    const std::filesystem::path path = SavePath(docsId);
    std::string error;
    if (!wr::AtomicFile::Replace(path, clean, error)) {
        wr::Log::Error(error);
        return;
    }
    wr::Log::Info("Table Save:" + path.string());
}

/*
 * Turns a table identifier into parsed rows, from the built-in resource or a CSV download, and
 * hands them to the caller's callback. A download runs as a routine that polls its request frame
 * by frame, lets IsUsableTable judge the answer, and doubles the wait between attempts until the
 * retries or the deadline run out. It then falls back to the built-in copy, except when saving,
 * where nothing is parsed or called back. The success outcomes are set after the callback returns,
 * so a callback that asks Result() still sees Pending.
 */
#include "data/TableDataLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/Config.h"
#include "data/TConfigData.h"
#include "data/TLocalizationData.h"
#include "data/TStageData.h"
#include "game/GameManager.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/net/WebClient.h"
#include "platform/storage/AtomicFile.h"

namespace {

// Built on first use and shared by every loader, so a change made through GetSettings reaches all
// later requests.
TableDataLoader::Settings& MutableSettings() {
    static TableDataLoader::Settings settings;
    return settings;
}

// The accepted characters can stand in a URL query unescaped, which lets BuildUrl paste the key in
// as it is. The ranges do not depend on the locale.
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
        // Square brackets and colons let an IPv6 host and a port through. A slash is refused even
        // at the end, because BuildUrl adds its own.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                        c == ']';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string WithoutByteOrderMark(std::string text) {
    // A difference in size means the view helper cut a mark, which is three bytes long in UTF-8.
    if (TableData::WithoutByteOrderMark(text).size() != text.size()) {
        text.erase(0, 3);
    }
    return text;
}

// The client's own error text wins over the status code; the last line covers a network error that
// came without a text.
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
    // Two decimals, so a delay of 1 reads "1.00"; snprintf cuts anything longer than the buffer
    // instead of writing past it.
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
        // LoadGoogleDocs takes an empty address as a failure that no retry can mend.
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
    // The gid is the identifier's number in decimal: STAGE gives gid=2013985227 and CONFIG gives
    // gid=0.
    return settings.serviceBase + "/spreadsheet/pub?key=" + settings.docsKey +
           "&single=true&output=csv&gid=" + TableData::IdText(docsId);
}

std::filesystem::path TableDataLoader::SavePath(TableData::GoogleDocsID docsId) {
    std::filesystem::path folder = GetSettings().dataFolder;
    if (folder.empty()) {
        std::error_code ec;
        // The error_code overload does not throw; if the current folder cannot be read it yields
        // an empty path, and the result is a relative "assets".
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
    // For a built-in table the callback has already run, or the failure has been reported, when
    // this returns.
    loader.RequestToLoadGoogleDocs(docsId, std::move(callBack), saveData);
}

bool TableDataLoader::IsUsableTable(TableData::GoogleDocsID docsId, std::string_view text,
                                    std::string& why) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        why = "the answer is empty";
        return false;
    }
    TStageData stageForm;
    TConfigData configForm;
    TLocalizationData localizationForm;
    // The cast gives the branches one common base type, so the reference binds to the form itself
    // and not to a sliced copy. An identifier other than STAGE and CONFIG is judged by the
    // localization form.
    const DataForm& form = docsId == TableData::GoogleDocsID::STAGE ? stageForm
                           : docsId == TableData::GoogleDocsID::CONFIG
                               ? static_cast<const DataForm&>(configForm)
                               : localizationForm;
    // Without a line feed, find gives npos and the whole text counts as the header.
    const std::vector<std::string> names = TableData::ColumnNames(text.substr(0, text.find('\n')));
    std::string missing;
    for (const IValue* value : form.valueList) {
        if (!value->Optional() &&
            std::find(names.begin(), names.end(), value->Name()) == names.end()) {
            // Collects all missing names before failing, so one message lists them together; extra
            // columns in the sheet do not matter.
            missing += (missing.empty() ? "" : ", ") + std::string(value->Name());
        }
    }
    if (!missing.empty()) {
        why = "no column " + missing + " in the first line";
        return false;
    }
    if (docsId != TableData::GoogleDocsID::STAGE) {
        return true;
    }
    // The rows are read here only to judge them; the manager reads them again and logs.
    wr::CapturingLogSink silent;
    TableData table;
    // This overload takes a view and leaves the caller's text intact, which is still needed for
    // saving or for the real parse.
    table.LoadRawText(text);
    TStageData record;
    for (const auto& [key, row] : table.dicTableData) {
        if (record.SetDataValues(row)) {
            // One readable record is enough; bad rows beside it do not reject the table.
            return true;
        }
    }
    why = "no readable stage record";
    return false;
}

void TableDataLoader::RequestToLoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack,
                                              bool saveData) {
    outcome = Outcome::Pending;
    // Saving needs the download even when the app config asks for built-in tables.
    if (Config::IsOnlineTableMode() || saveData) {
        routine = StartRoutine(LoadGoogleDocs(docsId, std::move(callBack), saveData));
        return;
    }
    LoadBuiltIn(docsId, callBack);
}

void TableDataLoader::LoadBuiltIn(TableData::GoogleDocsID docsId, const CallBack& callBack) {
    const std::string path = "Table/" + TableData::IdText(docsId);
    std::optional<std::string> text = GetEngine().Resources().LoadText(path);
    if (!text) {
        const std::string why = GetEngine().Resources().WhyNot(path);
        wr::Log::Error(TableData::IdText(docsId) + " - local docs data could not loaded: " + why);
        outcome = Outcome::Failed;
        // Start-up waits for every table it asked for: without this it would wait for ever.
        if (callBack) {
            GameManager::Instance()->LoadFailedTableData(docsId, why);
        }
        return;
    }
    ParseAndCallBack(std::move(*text), callBack);
    outcome = Outcome::BuiltIn;
}

void TableDataLoader::ParseAndCallBack(std::string text, const CallBack& callBack) {
    // A fresh table each time: LoadRawText appends, so reusing the old one would mix two texts,
    // and only an empty table can keep the moved text as its buffer.
    data = std::make_unique<TableData>();
    data->LoadRawText(WithoutByteOrderMark(std::move(text)));
    if (callBack) {
        // The callback gets a reference to the table this loader owns; rows taken from it are
        // views that end with the next parse.
        callBack(*data);
    }
}

// The parameters are taken by value because the routine outlives the call that starts it.
wr::Routine TableDataLoader::LoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack,
                                            bool saveData) {
    const std::string id = TableData::IdText(docsId);
    const std::string url = BuildUrl(docsId);
    const int retries = std::max(0, GetSettings().retries);
    float delay = GetSettings().firstRetryDelaySeconds;
    // Wall-clock time, as the network keeps it: a headless run's virtual clock may race ahead.
    using Clock = std::chrono::steady_clock;
    // A copy, so the request keeps one clock to its end even if the settings are reset meanwhile.
    const std::function<Clock::time_point()> now =
        GetSettings().clock ? GetSettings().clock : [] { return Clock::now(); };
    const auto inSeconds = [&now](float seconds) {
        return now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<float>(std::max(0.0f, seconds)));
    };
    // Fixed once, before the first attempt, so all attempts and waits share the same budget.
    const Clock::time_point deadline = inSeconds(GetSettings().deadlineSeconds);
    std::shared_ptr<wr::WebRequest> request;
    std::string body;
    for (int attempt = 0;; ++attempt) {
        wr::WebClient* web = GetEngine().Web();
        std::string problem;
        // Stays true until a body has arrived; it picks the wording of the first error line.
        bool transport = true;
        bool late = false;
        if (url.empty() || web == nullptr) {
            problem = url.empty() ? "no valid address" : "downloads are not available";
        } else {
            request = web->Get(url);
            // Frame by frame rather than one wait for the answer: a server that drips its
            // answer must not hold the loading screen past the deadline.
            while (!request->isDone && now() < deadline) {
                co_await wr::NextFrame{};
            }
            if (!request->isDone) {
                late = true;
                problem = "no answer within the " + Seconds(GetSettings().deadlineSeconds) +
                          " s deadline";
            } else if (request->isNetworkError || request->isHttpError) {
                problem = Describe(*request);
            } else {
                // Moved out before the request is released below; the body is used after the loop.
                body = WithoutByteOrderMark(std::move(request->text));
                transport = false;
                std::string why;
                if (!IsUsableTable(docsId, body, why)) {
                    problem = "not a usable table: " + why;
                }
            }
            // The client may still fill an abandoned request; this loader no longer reads it.
            request.reset();
        }
        if (problem.empty()) {
            break;
        }
        if (attempt == 0) {
            wr::Log::Error(transport ? std::string("Network Error")
                                     : "Table " + id + " download is " + problem);
        }
        // A wait that would end at or past the deadline is not started. With the default settings,
        // a third failure at 17 s would wait 4 s until 21 s, past the 20 s limit, so it gives up
        // at once.
        const bool hopeless = url.empty() || web == nullptr || late || inSeconds(delay) >= deadline;
        // Attempts count from 0, so 3 retries allow 4 attempts, with waits of 1, 2 and 4 s between
        // them.
        if (attempt >= retries || hopeless) {
            wr::Log::Warning("Table " + id + " download failed after " +
                             std::to_string(attempt + 1) + " attempts: " + problem);
            if (saveData) {
                wr::Log::Error("Table Save: " + id + " not written, the download failed");
                outcome = Outcome::Failed;
            } else {
                wr::Log::Warning("Table " + id + " falls back to the built-in copy");
                LoadBuiltIn(docsId, callBack);
            }
            co_return;
        }
        wr::Log::Warning("Table " + id + " download failed (" + problem + "), retry " +
                         std::to_string(attempt + 1) + " of " + std::to_string(retries) + " in " +
                         Seconds(delay) + " s");
        co_await wr::WaitForSecondsRealtime{delay};
        delay *= 2.0f;
    }
    if (saveData) {
        // The body has passed IsUsableTable by now, so an unusable answer never replaces the file
        // on disk.
        outcome = Save(docsId, body) ? Outcome::Saved : Outcome::Failed;
        co_return;
    }
    ParseAndCallBack(std::move(body), callBack);
    outcome = Outcome::Online;
}

bool TableDataLoader::Save(TableData::GoogleDocsID docsId, const std::string& text) {
    const std::filesystem::path path = SavePath(docsId);
    std::string error;
    if (!wr::AtomicFile::Replace(path, text, error)) {
        wr::Log::Error(error);
        return false;
    }
    wr::Log::Info("Table Save:" + path.string());
    return true;
}

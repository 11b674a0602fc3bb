#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/TableData.h"
#include "platform/core/Component.h"
#include "platform/time/Routine.h"

// Fetches one table, parses it and hands it to the manager that asked. The source is the
// built-in copy ("Table/{id}") or, when the app config asks for online tables, the CSV export
// of the published sheet. A download that keeps failing falls back to the built-in copy, so the
// loading screen always ends. One loader serves one request and then stays, idle, on the
// GameManager's object.
class TableDataLoader : public wr::Component {
public:
    using CallBack = std::function<void(const TableData& tData)>;

    // Where the online tables come from, and how hard to try. Settings rather than constants:
    // tests point them at a loopback server, designers at their own sheet.
    struct Settings {
        // Scheme and host (and port) of the spreadsheet service, without a path.
        std::string serviceBase = "https://sheets.whisker-rain.example";
        // 44 characters of letters, digits, '-' and '_'.
        std::string docsKey = "WhiskerRainPublishedTablesDocumentKey-0000_1";
        // Further attempts after the first failure; the wait doubles after each one.
        int retries = 3;
        float firstRetryDelaySeconds = 1.0f;
        // The application's data folder; downloads are saved to Resources/Table/ under it.
        // Empty means "assets" under the current folder.
        std::filesystem::path dataFolder;
    };
    static Settings& GetSettings();
    static void ResetSettings();

    // The export address of a table, or empty (after an error line) when the settings are not
    // valid.
    static std::string BuildUrl(TableData::GoogleDocsID docsId);
    // Resources/Table/{id}.csv under the data folder: the file the built-in path reads.
    static std::filesystem::path SavePath(TableData::GoogleDocsID docsId);

    // Attaches a new loader to the GameManager's object and starts the request on it.
    static void StartDownload(TableData::GoogleDocsID docsId, CallBack callBack, bool saveData);

    // Online (or saving): starts the download routine and returns at once. Built-in: parses the
    // resource and calls back before returning.
    void RequestToLoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack, bool saveData);

    // True while the download routine runs.
    bool Busy() const { return IsRoutineRunning(routine); }

    // The table this loader last parsed; null until then.
    std::unique_ptr<TableData> data;

private:
    wr::Routine LoadGoogleDocs(TableData::GoogleDocsID docsId, CallBack callBack, bool saveData);
    void LoadBuiltIn(TableData::GoogleDocsID docsId, const CallBack& callBack);
    void ParseAndCallBack(std::string text, const CallBack& callBack);
    void Save(TableData::GoogleDocsID docsId, const std::string& text);

    wr::RoutineHandle routine;
};

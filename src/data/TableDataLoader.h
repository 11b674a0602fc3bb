#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
        // Seconds of wall-clock time from the start of a request to the built-in fall-back,
        // attempts and waits included. The game asks for its tables together, so the loading
        // screen as a whole ends within this time however slowly a server answers.
        float deadlineSeconds = 20.0f;
        // The clock that the deadline is kept on; empty: the steady clock. A test holds it
        // still to let a request run into the deadline on its word, however slow the machine.
        std::function<std::chrono::steady_clock::time_point()> clock;
        // The application's data folder; downloads are saved to Resources/Table/ under it.
        // Empty means "assets" under the current folder.
        std::filesystem::path dataFolder;
    };
    static Settings& GetSettings();
    static void ResetSettings();

    // How a request ended, for callers that need more than the log (the `tables pull` tool).
    enum class Outcome {
        Pending,  // not asked yet, or still downloading
        Online,   // the downloaded table was handed on
        BuiltIn,  // the built-in copy was handed on (local mode or a fall-back)
        Saved,    // authoring: the download was written to its file
        Failed,   // nothing was handed on or written
    };
    Outcome Result() const { return outcome; }

    // True when `text` (without a byte-order mark) holds a table the game can use under that
    // identifier: every column of the table's row form, and for the stage table at least one
    // record that reads without error. Otherwise false with the reason in `why`. Logs nothing.
    // A table of only its header lines passes except for the stage table (an emptied config
    // sheet is legitimate; a stage table without stages is not).
    static bool IsUsableTable(TableData::GoogleDocsID docsId, std::string_view text,
                              std::string& why);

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
    bool Save(TableData::GoogleDocsID docsId, const std::string& text);

    wr::RoutineHandle routine;
    Outcome outcome = Outcome::Pending;
};

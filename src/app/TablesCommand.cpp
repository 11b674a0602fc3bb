/*
 * Lets designers inspect a table file or download fresh copies from the command line. The
 * overloads of RunTablesCommand narrow down to the last one, which picks Check or Pull by the
 * first word and returns its exit code. Check reads one file, warns about quoted commas, parses
 * the text with the game's own table class and prints rows or records. Pull writes its options
 * into the loaders' shared settings, then steps a headless engine until no loader is busy. Both
 * collect log lines in a capturing sink and print them after the work is done.
 */
#include "app/TablesCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/NetworkModule.h"
#include "data/ConfigData.h"
#include "data/LocalizationData.h"
#include "data/StageData.h"
#include "data/TConfigData.h"
#include "data/TLocalizationData.h"
#include "data/TStageData.h"
#include "data/TableData.h"
#include "data/TableDataLoader.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/text/Culture.h"

namespace {

constexpr std::size_t kMaxTableBytes = 16u * 1024u * 1024u;
// The log line of a data line that the game skips.
constexpr const char* kRejectedLine = "Table Name length is not matching for Data Length";

void Usage(std::ostream& err) {
    err << "usage: tables check FILE [--form stage|config|localization]\n"
           "       tables pull [--service URL] [--key KEY] [--data DIR] [--retries N]"
           " [--table stage|config|localization]\n";
}

int BadUsage(std::ostream& err) {
    Usage(err);
    return 2;
}

std::string Number(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The surrounding quotes make empty cells and spaces at either end visible; a quote inside the
// cell comes out escaped, so it cannot be taken for the closing one.
std::string Quoted(std::string_view cell) {
    return "\"" + EscapeCell(cell) + "\"";
}

void PrintLog(const wr::CapturingLogSink& log, std::ostream& out) {
    for (const auto& line : log.Lines()) {
        // Escaped so that a message with a line break in it still takes one line of output.
        out << "log " << wr::LogLevelName(line.level) << ": " << EscapeCell(line.text) << "\n";
    }
}

void PrintRows(const TableData& table, std::ostream& out) {
    for (const auto& [key, row] : table.dicTableData) {
        out << "row " << key << "\n";
        for (const auto& [name, cell] : row.Cells()) {
            out << "  " << Quoted(name) << " = " << Quoted(cell) << "\n";
        }
    }
}

// Each row goes through both steps, the form that reads the cells and the record built from it,
// and the record is what gets printed. A cell that converts to something unexpected therefore
// shows here, while PrintRows shows the raw text.
void PrintStages(const TableData& table, std::ostream& out) {
    TStageData form;
    for (const auto& [key, row] : table.dicTableData) {
        form.ReadRow(row);
        StageData s(form);
        out << "stage " << s.index << ": stageName=" << Quoted(s.stageName)
            << " spawnSpeed=" << Number(s.spawnSpeed)
            << " enemySpeedMin=" << Number(s.enemySpeedMin)
            << " enemySpeedMax=" << Number(s.enemySpeedMax) << " stageTime=" << Number(s.stageTime)
            << " stageScore=" << s.stageScore << " revivalJelly=" << s.revivalJelly
            << " stageJellyscore=" << s.stageJellyscore << " noteMaxCount=" << s.noteMaxCount
            << " spawnPattern=" << Quoted(s.spawnPattern.Text()) << "\n";
    }
}

void PrintConfig(const TableData& table, std::ostream& out) {
    TConfigData form;
    for (const auto& [key, row] : table.dicTableData) {
        form.ReadRow(row);
        ConfigData c(form);
        out << "config " << Quoted(c.key) << " type=" << Quoted(c.type);
        // Only the value that belongs to the type is printed. The comparison is exact, so a type
        // of "Int" would end in the last branch.
        if (c.type == "int") {
            out << " intValue=" << c.intValue;
        } else if (c.type == "float") {
            out << " floatValue=" << Number(c.floatValue);
        } else if (c.type == "string") {
            out << " stringValue=" << Quoted(c.stringValue);
        } else {
            out << " (filed nowhere)";
        }
        out << "\n";
    }
}

void PrintLocalization(const TableData& table, std::ostream& out) {
    TLocalizationData form;
    for (const auto& [key, row] : table.dicTableData) {
        form.ReadRow(row);
        LocalizationData l(form);
        out << "text " << l.index << ": english=" << Quoted(l.english)
            << " korea=" << Quoted(l.korea) << "\n";
    }
}

// True when a spreadsheet put a comma between double quotes on the line: the game splits at
// every comma, so such a line has a field too many (or lands in the wrong columns).
bool HasQuotedComma(std::string_view line) {
    // A quote opens a quoted field only as the first character of that field. In 5" pipe,x the
    // quote comes after the 5, so the comma is an ordinary separator; in a,"b,c" the quote follows
    // a comma, and the next comma is reported.
    bool fieldStart = true;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote stands for one quote inside the field, so both are stepped over and
            // the field stays open. In "a"",b" the comma is therefore still inside; ending the
            // field at the second quote would miss it.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else if (c == ',') {
                return true;
            }
            continue;
        }
        if (fieldStart && c == '"') {
            quoted = true;
        }
        fieldStart = c == ',';
    }
    return false;
}

// Line numbers (from 1, as an editor counts) of the header and the rows with a quoted comma;
// the free second line is never read, so it is never reported.
std::vector<size_t> QuotedCommaLines(std::string_view text) {
    std::vector<size_t> lines;
    size_t number = 1;
    while (true) {
        const size_t end = text.find('\n');
        // On the last line `end` is npos, and substr then takes all that is left, so a file
        // without a final line break has its last line checked too.
        if (number != 2 && HasQuotedComma(text.substr(0, end))) {
            lines.push_back(number);
        }
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
        ++number;
    }
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    std::string form;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --form with no word after it fails this test and the next one, which refuses anything
        // starting with --, and so ends as bad usage. A second file name ends there as well.
        if (args[i] == "--form" && i + 1 < args.size()) {
            form = args[++i];
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return BadUsage(err);
        }
    }
    if (file.empty() ||
        !(form.empty() || form == "stage" || form == "config" || form == "localization")) {
        return BadUsage(err);
    }
    std::string text;
    std::string error;
    const wr::AtomicFile::ReadStatus status =
        wr::AtomicFile::Read(file, kMaxTableBytes, text, error);
    if (status != wr::AtomicFile::ReadStatus::Ok) {
        err << "tables check: cannot read " << file << ": "
            << (status == wr::AtomicFile::ReadStatus::Missing ? "no such file" : error) << "\n";
        return 1;
    }
    // The same text the game would parse: without a byte-order mark.
    const std::string_view body = TableData::WithoutByteOrderMark(text);
    // These are warnings only: they do not change the exit code, which depends on the lines the
    // parser itself rejects.
    for (size_t line : QuotedCommaLines(body)) {
        out << "warning: line " << line
            << " has a comma inside double quotes; the game splits at every comma and keeps no"
               " quoting\n";
    }
    // Created before the table is loaded, because the lines counted and printed below are those
    // logged during parsing and record building.
    wr::CapturingLogSink log;
    TableData table;
    table.LoadRawText(body);
    if (form == "stage") {
        PrintStages(table, out);
    } else if (form == "config") {
        PrintConfig(table, out);
    } else if (form == "localization") {
        PrintLocalization(table, out);
    } else {
        PrintRows(table, out);
    }
    out << table.dicTableData.size() << " rows, " << log.Lines().size() << " log lines\n";
    PrintLog(log, out);
    // The rows that were accepted have been printed by now, so a rejected line changes the exit
    // code without hiding the rest of the table.
    const int rejected = log.Count(wr::LogLevel::Error, kRejectedLine);
    if (rejected > 0) {
        err << "tables check: " << rejected << " line(s) rejected\n";
        return 1;
    }
    return 0;
}

// An unknown name gives nullopt, which Pull turns into bad usage; the names match exactly, in
// lower case.
std::optional<TableData::GoogleDocsID> TableByName(const std::string& name) {
    if (name == "stage") {
        return TableData::GoogleDocsID::STAGE;
    }
    if (name == "config") {
        return TableData::GoogleDocsID::CONFIG;
    }
    if (name == "localization") {
        return TableData::GoogleDocsID::LOCALIZATION;
    }
    return std::nullopt;
}

int Pull(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const WebClientMaker& makeWeb) {
    // This is a reference to the settings themselves, so an option given replaces the current
    // value and one left out keeps it. They have to be filled in before the loaders are created
    // and asked to load below.
    TableDataLoader::Settings& settings = TableDataLoader::GetSettings();
    std::vector<TableData::GoogleDocsID> ids(TableData::kAllGoogleDocsIDs.begin(),
                                             TableData::kAllGoogleDocsIDs.end());
    bool loopback = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--service" && hasValue) {
            settings.serviceBase = args[++i];
            // The client fetches plain http from a loopback host only, and knows every way of
            // writing one ([::1] too); a guess from the text here would be a second rule.
            loopback = settings.serviceBase.starts_with("http://");
        } else if (args[i] == "--key" && hasValue) {
            settings.docsKey = args[++i];
        } else if (args[i] == "--retries" && hasValue) {
            int retries = 0;
            // Text that is not a number and negative counts are bad usage; 0 is accepted.
            if (!wr::Culture::Invariant().TryParseInt32(args[++i], retries) || retries < 0) {
                return BadUsage(err);
            }
            settings.retries = retries;
        } else if (args[i] == "--data" && hasValue) {
            settings.dataFolder = args[++i];
        } else if (args[i] == "--table" && hasValue) {
            std::optional<TableData::GoogleDocsID> id = TableByName(args[++i]);
            if (!id) {
                return BadUsage(err);
            }
            // Replaces the whole list, so with --table given twice only the last one is pulled.
            ids = {*id};
        } else {
            return BadUsage(err);
        }
    }

    wr::CurlWebClient::Options options;
    options.allowLoopbackHttp = loopback;  // a designer's local test server
    // The engine gets only a plain pointer to this client, so the client is declared first and, as
    // locals are destroyed in reverse order, outlives the engine.
    const std::unique_ptr<wr::WebClient> web = makeWeb(options);
    wr::Engine::Services services;
    services.web = web.get();
    wr::HeadlessEngine headless(services);
    wr::CapturingLogSink log;
    wr::SceneObject& host = headless.scene().CreateObject("TablesPull");
    std::vector<TableDataLoader*> loaders;
    for (TableData::GoogleDocsID id : ids) {
        TableDataLoader& loader = host.AddComponent<TableDataLoader>();
        // Every request is made before the first frame is stepped, so the loaders advance side by
        // side in one loop.
        loader.RequestToLoadGoogleDocs(id, nullptr, true);
        loaders.push_back(&loader);
    }
    auto busy = [&] {
        for (const TableDataLoader* loader : loaders) {
            if (loader->Busy()) {
                return true;
            }
        }
        return false;
    };
    // Frames at about the game's pace, so that the retry waits last as long as they say.
    while (busy()) {
        headless.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    PrintLog(log, out);
    // Outcomes are read only after the loop, when no loader is busy. With 2 of 3 tables saved the
    // exit code is 1, although those two stay saved.
    const auto saved = std::count_if(loaders.begin(), loaders.end(), [](const TableDataLoader* l) {
        return l->Result() == TableDataLoader::Outcome::Saved;
    });
    out << saved << " of " << ids.size() << " tables saved\n";
    return saved == static_cast<int>(ids.size()) ? 0 : 1;
}

}  // namespace

// The backslash is escaped as well, so a real tab, shown as \t, cannot be confused with a cell
// that holds a backslash and a t.
std::string EscapeCell(std::string_view cell) {
    std::string out;
    for (char c : cell) {
        // Where char is signed, the bytes of UTF-8 text beyond ASCII are negative and would pass
        // for control characters below 0x20. Compared as unsigned they are copied unchanged, so
        // Korean text stays readable.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char hex[8];
                    // Two digits at all times, so byte 1 becomes \x01 and a digit after it cannot
                    // be read as part of the code. The result takes four characters and the
                    // terminator, within the eight of the buffer.
                    std::snprintf(hex, sizeof hex, "\\x%02X", u);
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

int RunTablesCommand(int argc, char** argv) {
    return RunTablesCommand(argc, argv, std::cout, std::cerr);
}

// Supplies the network module's client maker; the maker is called from Pull alone, so check does
// not go through it.
int RunTablesCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return RunTablesCommand(argc, argv, out, err, [](const wr::CurlWebClient::Options& options) {
        return NetworkModule::MakeClient(options);
    });
}

int RunTablesCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const WebClientMaker& makeWeb) {
    // argv[0] is the command word here, not the program's name, so at least one word is needed
    // before it is read. With exactly one, args comes out empty.
    if (argc < 1) {
        return BadUsage(err);
    }
    const std::string command = argv[0];
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (command == "check") {
        return Check(args, out, err);
    }
    if (command == "pull") {
        return Pull(args, out, err, makeWeb);
    }
    return BadUsage(err);
}

/*
 * Runs the designer commands for tables and config inside the test process and compares their exit
 * codes and printed text with small files written for each case. Run calls a command with string
 * streams in place of the console, and Tables and ConfigCmd choose which command that is. Pulls
 * talk to a small HTTP server on the loopback host, whose handler decides what a sheet answers.
 * The commands work on settings shared by the whole process, so the fixture resets them around
 * each test. The last test starts the real binary, for errors that come from its own line or its
 * start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ConfigCommand.h"
#include "app/TablesCommand.h"
#include "data/Config.h"
#include "data/TableDataLoader.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace {

// The two streams are kept apart, so a test can tell the report in out from the complaint in err.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// The words are taken by value because a command wants writable char pointers, and these point
// into the strings held here until it returns. No program name is put in front: the first word is
// already the subcommand, such as "check".
Result Run(int (*command)(int, char**, std::ostream&, std::ostream&),
           std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = command(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// In this process the network module is not beside the binary: the pulls get the libcurl client
// itself (the binary's own pull goes through the module; BinaryTest runs one).
int TablesWithCurl(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return RunTablesCommand(argc, argv, out, err, [](const wr::CurlWebClient::Options& options) {
        return std::make_unique<wr::CurlWebClient>(options);
    });
}

Result Tables(std::vector<std::string> words) {
    return Run(&TablesWithCurl, std::move(words));
}
Result ConfigCmd(std::vector<std::string> words) {
    return Run(&RunConfigCommand, std::move(words));
}

// The settings of Config and TableDataLoader are static and outlive a test. Resetting them before
// a test shields it from what ran earlier, and resetting them afterwards keeps its changes from
// tests outside this fixture.
class DesignerTools : public testing::Test {
protected:
    void SetUp() override {
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
    }
    void TearDown() override {
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
    }
    wr::ScratchFolder folder;
};

TEST_F(DesignerTools, CheckShowsEveryCellEscapedAndEveryLogLine) {
    const auto file = folder / "t.csv";
    // The header names k twice, the second line is notes and is not read as data, and the third is
    // the one good row. "short" has one cell where three are needed, and the line break at the end
    // leaves an empty last line, which counts as rejected too.
    wr::ScratchFolder::WriteFile(file, "name,k,k\r\nnotes\r\n a\\nb ,x\x01y,z\r\nshort\r\n");
    const Result r = Tables({"check", file.string()});
    EXPECT_EQ(r.code, 1) << "the line \"short\" and the empty last line were rejected";
    EXPECT_NE(r.err.find("2 line(s) rejected"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("row 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  \"name\" = \" a\\nb \"\n"), std::string::npos) << r.out;
    // The first of the two k columns keeps its value, so x with the control byte is shown and z is
    // not. The byte appears as \x01, which keeps the report printable.
    EXPECT_NE(r.out.find("  \"k\" = \"x\\x01y\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 rows, 3 log lines"), std::string::npos) << r.out;
    // Columns count from 0 here: the second k has index 2 of 3.
    EXPECT_NE(r.out.find("log error: [2/3]kis Already Exist"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("row 1"), std::string::npos);
}

TEST_F(DesignerTools, CheckWithAFormPrintsTheRecordsTheGameBuilds) {
    const std::string shipped = std::string(WR_ASSETS_DIR) + "/Resources/Table/";
    // Runs on the table the game ships, so editing the first stage there can fail this test
    // without any change to the code.
    Result r = Tables({"check", shipped + "2013985227.csv", "--form", "stage"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("stage 1: stageName=\"Drizzle 1\" spawnSpeed=2 "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" 0 log lines\n"), std::string::npos) << r.out;

    const auto file = folder / "c.csv";
    // "4x" is no whole number and "Int" is not the type "int", since case matters. The text ends
    // without a line break, so there is no empty last line to be rejected.
    wr::ScratchFolder::WriteFile(file, "Key,Type,Value\nx\nn,int,4x\nf,float,0.5\nq,Int,1");
    r = Tables({"--form", "config", "check", file.string()});
    EXPECT_EQ(r.code, 2) << "the form option belongs after the subcommand";
    r = Tables({"check", file.string(), "--form", "config"});
    // Bad values are logged but do not fail the check: n becomes 0 and q is filed nowhere, yet
    // each line had its three cells. The exit code tells of lines that could not be read.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("config \"n\" type=\"int\" intValue=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("config \"f\" type=\"float\" floatValue=0.5"), std::string::npos);
    EXPECT_NE(r.out.find("(filed nowhere)"), std::string::npos);
    EXPECT_NE(r.out.find("log error: ConfigData: int parsing Error: KEY-n"), std::string::npos);
    EXPECT_NE(r.out.find("log error: ConfigData: Invalid Type-KEYq"), std::string::npos);

    r = Tables({"check", shipped + "1391482172.csv", "--form", "localization"});
    EXPECT_NE(r.out.find("text 10018: english=\"Revive for {0} jelly\""), std::string::npos);
}

TEST_F(DesignerTools, BadUsageAndUnreadableFiles) {
    // Exit code 2 stands for a command that was called wrongly, and 1 for a correct call whose
    // file could not be read.
    EXPECT_EQ(Tables({}).code, 2);
    EXPECT_EQ(Tables({"dump"}).code, 2);
    EXPECT_EQ(Tables({"check"}).code, 2);
    EXPECT_EQ(Tables({"check", "a.csv", "--form", "items"}).code, 2);
    const Result missing = Tables({"check", (folder / "none.csv").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);
    EXPECT_EQ(ConfigCmd({"check"}).code, 2);
    EXPECT_EQ(ConfigCmd({"write", "--online", "maybe"}).code, 2);
    EXPECT_EQ(ConfigCmd({"check", (folder / "none.xml").string()}).code, 1);
}

TEST_F(DesignerTools, PullSavesTheBuiltInCopiesAndReportsFailures) {
    // One answer serves all sheets except the one whose address ends in the given gid, which gets
    // a 404 along with the same body. So that table has to fail by its status, not by its content.
    wrtest::LoopbackHttpServer server([](const std::string& target) {
        wrtest::LoopbackHttpServer::Response response;
        response.body = "Key,Type,Value\nx\nfrom,string,sheet";
        if (target.ends_with("gid=1391482172")) {
            response.status = 404;
        }
        return response;
    });
    std::filesystem::create_directories(folder / "Resources/Table");
    Result r = Tables({"pull", "--service", server.BaseUrl(), "--data", folder.Path().string(),
                       "--table", "config"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(wr::ScratchFolder::ReadFile(folder / "Resources/Table/0.csv"),
              "Key,Type,Value\nx\nfrom,string,sheet");
    EXPECT_NE(r.out.find("log info: Table Save:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 of 1 tables saved"), std::string::npos);

    // Without --table all three tables are fetched. The config sheet is saved, the 404 fails, and
    // the third answer arrives well but is a config sheet where stages are expected, which gives 1
    // of 3. One failure is enough for exit code 1, though the saved table stays.
    r = Tables({"pull", "--service", server.BaseUrl(), "--data", folder.Path().string(),
                "--retries", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("log error: Network Error"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 of 3 tables saved"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "Resources/Table/1391482172.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Resources/Table/2013985227.csv"))
        << "a config table is no stage table";
}

// The client takes every way of writing the loopback host; so does the command that hands it
// the service address. Any other plain http address is still refused, by the client.
TEST_F(DesignerTools, PullTakesEveryLoopbackAddressTheClientTakes) {
    const auto handler = [](const std::string&) {
        wrtest::LoopbackHttpServer::Response response;
        response.body = "Key,Type,Value\nx\nfrom,string,sheet";
        return response;
    };
    std::filesystem::create_directories(folder / "Resources/Table");
    using Family = wrtest::LoopbackHttpServer::Family;
    for (const Family family : {Family::V4, Family::V6}) {
        wrtest::LoopbackHttpServer server(handler, family);
        std::vector<std::string> bases = {server.BaseUrl()};
        // The IPv4 server is also asked for by host name. For IPv6 just the address the server
        // reports is tried.
        if (family == Family::V4) {
            bases.push_back("http://localhost:" + std::to_string(server.Port()));
        }
        for (const std::string& base : bases) {
            // The file of the round before must go, or the check that it exists would pass without
            // a new download.
            std::filesystem::remove(folder / "Resources/Table/0.csv");
            const Result r = Tables({"pull", "--service", base, "--data", folder.Path().string(),
                                     "--table", "config", "--retries", "0"});
            EXPECT_EQ(r.code, 0) << base << "\n" << r.out << r.err;
            EXPECT_TRUE(std::filesystem::exists(folder / "Resources/Table/0.csv")) << base;
        }
    }
    // The address comes from a block reserved for documentation. The test looks for the client's
    // refusal, so a mere failure to connect would not satisfy it.
    const Result far = Tables({"pull", "--service", "http://192.0.2.1:9", "--data",
                               folder.Path().string(), "--table", "config", "--retries", "0"});
    EXPECT_EQ(far.code, 1);
    EXPECT_NE(far.out.find("only https addresses are fetched"), std::string::npos) << far.out;
}

TEST_F(DesignerTools, ConfigWriteThenCheck) {
    const auto file = folder / "Config.xml";
    Result r =
        ConfigCmd({"write", "--out", file.string(), "--version", "1.2.0", "--online", "false"});
    EXPECT_EQ(r.code, 0) << r.err;
    // A second write keeps what the file holds and changes only what it is told.
    r = ConfigCmd({"write", "--out", file.string(), "--version-code", "12"});
    EXPECT_EQ(r.code, 0);
    r = ConfigCmd({"check", file.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Version = \"1.2.0\"\nVersionCode = \"12\"\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("IsOnlineTableMode = false\n"), std::string::npos);
    EXPECT_EQ(r.out.find("log "), std::string::npos);

    struct Broken {
        const char* text;
        const char* says;
    };
    // The first text lacks its closing tag, and the last is well-formed but has the wrong outer
    // element. Each case must fail with its own reason.
    const Broken broken[] = {
        {"<Root><Version Value=\"3\"/>", "is not well-formed XML"},
        {"", "is not well-formed XML"},
        {"Version=3", "is not well-formed XML"},
        {"<Settings><Version Value=\"3\"/></Settings>", "has no Root element"},
    };
    for (const Broken& b : broken) {
        wr::ScratchFolder::WriteFile(file, b.text);
        r = ConfigCmd({"check", file.string()});
        EXPECT_EQ(r.code, 1) << b.text;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
        // A broken file leaves the defaults in place: the version shown is 0.0.1, never the 3 that
        // three of the texts mention.
        EXPECT_NE(r.out.find("Version = \"0.0.1\""), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("log error: Config: "), std::string::npos) << r.out;
    }
}

TEST_F(DesignerTools, CheckReadsTheTextAsTheGameDoesAndWarnsOnSpreadsheetQuoting) {
    const auto file = folder / "t.csv";
    // A byte-order mark, then a header the game reads as "a"; a spreadsheet quoted a cell with
    // a comma on line 4, and a doubled quote without a comma on line 5 is harmless.
    wr::ScratchFolder::WriteFile(file,
                                 "\xEF\xBB\xBF"
                                 "a,b\n\"free, notes\"\n1,2\n\"1,5\",3\n\"say \"\"hi\"\"\",4\n");
    Result r = Tables({"check", file.string()});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("  \"a\" = \"1\""), std::string::npos) << "no mark in the name\n" << r.out;
    EXPECT_NE(r.out.find("warning: line 4 has a comma inside double quotes"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("warning: line 2"), std::string::npos) << "the notes line is free";
    EXPECT_EQ(r.out.find("warning: line 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 rows"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("2 line(s) rejected"), std::string::npos)
        << "line 4 and the empty last line\n"
        << r.err;

    // The literal is broken after the mark because a hex escape takes in all hex digits that
    // follow, and the "a" of the header is one. Joined together, the last byte of the mark and the
    // header would become a single escape too large for a char.
    wr::ScratchFolder::WriteFile(file,
                                 "\xEF\xBB\xBF"
                                 "a,b\nx\n1,2");
    r = Tables({"check", file.string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("1 rows, 0 log lines"), std::string::npos) << r.out;
}

TEST_F(DesignerTools, CheckWithTheStageFormReportsRowsTheGameCannotPlay) {
    const auto file = folder / "s.csv";
    // Stage 1 is the sound row for comparison. Stage 2 breaks one rule, stages 3 and 4 two each,
    // which gives the 5 log lines expected below. The last row has no line break, so no empty line
    // is rejected.
    wr::ScratchFolder::WriteFile(
        file,
        "stageIndex,name,spawnSpeed,enemySpeedMin,enemySpeedMax,stageTime,stageScore,"
        "revivalJelly,stageJellyScore,noteMax\nnotes\n"
        "1,Fine,1.5,2,3,20,10,5,5,8\n"
        "2,Zero,0,2,3,20,10,5,5,8\n"
        "3,Upside,1,4,2.5,20,10,5,5,0\n"
        "4,Negative,-1,2,3,20,10,5,5,-2");
    const Result r = Tables({"check", file.string(), "--form", "stage"});
    EXPECT_EQ(r.code, 0) << "every line was read";
    // The records show the values as played, after the repair: a speed of 0 has become 0.02, and 4
    // and 2.5 have changed places. The warnings quote the values as written, so a designer can
    // find them in the sheet.
    const char* expected[] = {
        "stage 2: stageName=\"Zero\" spawnSpeed=0.02 enemySpeedMin=2 enemySpeedMax=3",
        "stage 3: stageName=\"Upside\" spawnSpeed=1 enemySpeedMin=2.5 enemySpeedMax=4",
        "log warning: Stage 2: spawnSpeed 0 is not above 0, played with 0.02",
        ("log warning: Stage 3: enemySpeedMin 4 is above enemySpeedMax 2.5, played with the two "
         "swapped"),
        "log warning: Stage 3: noteMax 0 is below 1, played with 1",
        "log warning: Stage 4: spawnSpeed -1 is not above 0, played with 0.02",
        "log warning: Stage 4: noteMax -2 is below 1, played with 1",
        "4 rows, 5 log lines",
    };
    for (const char* line : expected) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    // The capital S matters: warnings write "Stage", while the record line of the same stage
    // begins with "stage 1:" and must not match.
    EXPECT_EQ(r.out.find("Stage 1:"), std::string::npos);
}

TEST_F(DesignerTools, PullRefusesAnAnswerWithoutATableAndKeepsTheOldFile) {
    // The handler holds this string by reference and reads it at each request, so one server can
    // give a different answer per round. It is declared before the server so that it outlives it,
    // and it changes only between pulls.
    std::string body;
    wrtest::LoopbackHttpServer server([&](const std::string&) {
        wrtest::LoopbackHttpServer::Response response;
        response.body = body;
        return response;
    });
    std::filesystem::create_directories(folder / "Resources/Table");
    const auto saved = folder / "Resources/Table/0.csv";
    wr::ScratchFolder::WriteFile(saved, "Key,Type,Value\nx\nold,string,kept");
    const std::vector<std::string> pull = {
        "pull",      "--service", server.BaseUrl(), "--data", folder.Path().string(),
        "--retries", "1",         "--table",        "config"};
    // A sign-in page, an empty answer and raw bytes all come with a normal status, so the content
    // alone must give them away. The old file is compared after each round, because a pull that
    // wrote first and judged later would already have destroyed it.
    for (const char* bad : {"<html><body>Please sign in</body></html>", "", "\x01\x02\xfe\xff"}) {
        body = bad;
        const Result r = Tables(pull);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("0 of 1 tables saved"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("not a usable table"), std::string::npos) << r.out;
        EXPECT_EQ(wr::ScratchFolder::ReadFile(saved), "Key,Type,Value\nx\nold,string,kept");
    }
    // An emptied config sheet is a real table: its header lines are saved.
    body = "Key,Type,Value\nnotes";
    // The answer has no records, but it does have the header, and that separates it from the empty
    // answer refused above. Here the old file is replaced.
    const Result r = Tables(pull);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(wr::ScratchFolder::ReadFile(saved), "Key,Type,Value\nnotes");
}

TEST_F(DesignerTools, BinaryOptionsThatCannotWorkAreClearErrors) {
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    // An assets folder whose Resources hold no tables: start-up cannot leave table loading.
    wr::ScratchFolder assets;
    std::filesystem::create_directories(assets / "Resources");
    // The arguments travel as one string, so paths stand in single quotes to survive blanks. This
    // string must live as long as the cases, which hold a pointer into it.
    const std::string noTables = "--headless --frames 3 --prefs '" + (assets / "p.txt").string() +
                                 "' --assets '" + assets.Path().string() + "'";
    // A line that cannot be parsed ends with 2, while a good line whose start-up fails ends with
    // 1. The quoted ' 5' reaches the binary with its blank, which is refused just like the plus
    // sign.
    const Case cases[] = {
        {"--headless --frames +5", 2, "--frames needs a whole number, not +5"},
        {"--headless --frames ' 5'", 2, "--frames needs a whole number"},
        {"--headless tables check x.csv", 2, "--headless runs the game and takes no command"},
        {"--headless --frames 3 --assets /nonexistent", 1, "no assets folder found"},
        {noTables.c_str(), 1, "never left table loading"},
    };
    for (const Case& c : cases) {
        const wr::BinaryResult run = wr::RunGameBinary(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

}  // namespace

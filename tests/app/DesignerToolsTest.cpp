#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ConfigCommand.h"
#include "app/TablesCommand.h"
#include "data/Config.h"
#include "data/TableDataLoader.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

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

Result Tables(std::vector<std::string> words) {
    return Run(&RunTablesCommand, std::move(words));
}
Result ConfigCmd(std::vector<std::string> words) {
    return Run(&RunConfigCommand, std::move(words));
}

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
    wr::ScratchFolder::WriteFile(file, "name,k,k\r\nnotes\r\n a\\nb ,x\x01y,z\r\nshort\r\n");
    const Result r = Tables({"check", file.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("row 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  \"name\" = \" a\\nb \"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  \"k\" = \"x\\x01y\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 rows, 3 log lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("log error: [2/3]kis Already Exist"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("row 1"), std::string::npos);
}

TEST_F(DesignerTools, CheckWithAFormPrintsTheRecordsTheGameBuilds) {
    const std::string shipped = std::string(WR_ASSETS_DIR) + "/Resources/Table/";
    Result r = Tables({"check", shipped + "2013985227.csv", "--form", "stage"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("stage 1: stageName=\"Drizzle 1\" spawnSpeed=1.2 "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" 0 log lines\n"), std::string::npos) << r.out;

    const auto file = folder / "c.csv";
    wr::ScratchFolder::WriteFile(file, "Key,Type,Value\nx\nn,int,4x\nf,float,0.5\nq,Int,1");
    r = Tables({"--form", "config", "check", file.string()});
    EXPECT_EQ(r.code, 2) << "the form option belongs after the subcommand";
    r = Tables({"check", file.string(), "--form", "config"});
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

    r = Tables({"pull", "--service", server.BaseUrl(), "--data", folder.Path().string(),
                "--retries", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("log error: Network Error"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 of 3 tables saved"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "Resources/Table/1391482172.csv"));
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

    wr::ScratchFolder::WriteFile(file, "<Root><Version Value=\"3\"/>");
    r = ConfigCmd({"check", file.string()});
    EXPECT_EQ(r.code, 0) << "the file was read, whatever it held";
    EXPECT_NE(r.out.find("Version = \"0.0.1\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("log error: Config: not well-formed XML"), std::string::npos) << r.out;
}

}  // namespace

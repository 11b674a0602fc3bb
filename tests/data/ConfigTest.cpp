/*
 * Checks how the game's settings are read from XML, written back and kept at their defaults when
 * the source is unusable. The settings are static and shared by the whole test program, so the
 * fixture resets them around each test, and tests that read more than once reset or preset them in
 * between. Log sinks are created just before the call under test, which makes the line counts
 * belong to that call. A good read must be silent, and a bad one must leave exactly one line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/Config.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/storage/MemoryResourceStore.h"
#include "support/ScratchFolder.h"

namespace {

// Resetting before a test guards it against settings left by others, and resetting after it keeps
// its own changes from reaching tests outside this fixture.
class ConfigFile : public testing::Test {
protected:
    void SetUp() override { Config::ResetToDefaults(); }
    void TearDown() override { Config::ResetToDefaults(); }

    // Wraps elements in the one root the reader accepts, so each test spells out just the part it
    // is about.
    static std::string Root(const std::string& inner) {
        return "<?xml version=\"1.0\"?>\n<Root>" + inner + "</Root>";
    }
};

TEST_F(ConfigFile, DefaultsBeforeAnyRead) {
    EXPECT_EQ(Config::Version(), "0.0.1");
    EXPECT_EQ(Config::VersionCode(), "1");
    EXPECT_FALSE(Config::MarketURL().empty());
    EXPECT_TRUE(Config::IsOnlineTableMode());
}

TEST_F(ConfigFile, OnlineSwitchValues) {
    struct Case {
        const char* value;
        bool online;
    };
    const Case cases[] = {{"true", true}, {"TRUE", true}, {" False ", false}, {"tRuE\n", true},
                          {"1", false},   {"", false},    {"yes", false},     {"false", false}};
    for (const Case& c : cases) {
        // Starts from the opposite of the expected value, so a read that ignores the element
        // fails. For "1" the switch is first set to true and must end as false.
        Config::SetIsOnlineTableMode(!c.online);
        wr::CapturingLogSink log;
        Config::ReadXmlText(Root(std::string("<IsOnlineTableMode Value=\"") + c.value + "\"/>"));
        // Case and surrounding white space do not matter, and whatever is not "true" after that
        // means false, without a log line.
        EXPECT_EQ(Config::IsOnlineTableMode(), c.online) << "'" << c.value << "'";
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(ConfigFile, NamesAreExactOnlyDirectChildrenCountAndTheLaterElementWins) {
    wr::CapturingLogSink log;
    Config::ReadXmlText(
        Root("<!-- note -->text<version Value=\"9\"/><Other Value=\"x\"/>"
             "<Group><Version Value=\"deep\"/></Group>"
             "<VersionCode Value=\" 7 \"/><VersionCode Value=\"8\"/>"
             "<MarketURL Value=\"https://shop.example/cat\">ignored content</MarketURL>"
             "<IsOnlineTableMode Value=\"false\"/>"));
    // Still the default: "version" differs in case, and the "Version" inside Group is not a direct
    // child of the root.
    EXPECT_EQ(Config::Version(), "0.0.1");
    // The first element gave " 7 " and the second replaced it.
    EXPECT_EQ(Config::VersionCode(), "8");
    EXPECT_EQ(Config::MarketURL(), "https://shop.example/cat");
    EXPECT_FALSE(Config::IsOnlineTableMode());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigFile, ValuesAreTakenUnchanged) {
    Config::ReadXmlText(Root("<Version Value=\" 1.2.3 \"/>"));
    // Unlike the online switch, text settings keep their surrounding spaces.
    EXPECT_EQ(Config::Version(), " 1.2.3 ");
}

TEST_F(ConfigFile, DamagedOrMissingFileKeepsTheDefaultsWithOneLine) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        wr::LogLevel level;
    };
    // The last case has two faulty elements, one with a lowercase "value" and one with no
    // attribute, and still expects a single warning for the whole read.
    const Case cases[] = {
        {"missing", std::nullopt, wr::LogLevel::Error},
        {"not xml", std::string("<Root><Version Value=\"2\"></Root"), wr::LogLevel::Error},
        {"empty", std::string(""), wr::LogLevel::Error},
        {"no Root", std::string("<Settings><Version Value=\"2\"/></Settings>"),
         wr::LogLevel::Error},
        {"no Value attribute", Root("<Version value=\"2\"/><IsOnlineTableMode/>"),
         wr::LogLevel::Warning},
    };
    for (const Case& c : cases) {
        Config::ResetToDefaults();
        wr::MemoryResourceStore store;
        // The missing case leaves the store without an entry, which is different from the empty
        // case, where the entry exists but holds no text.
        if (c.text) {
            store.Set("Config", *c.text);
        }
        wr::CapturingLogSink log;
        Config::ReadXml(store);
        // The total and the count by level together show that the one line has the expected level
        // and nothing else was logged.
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Count(c.level), 1) << c.name;
        EXPECT_EQ(Config::Version(), "0.0.1") << c.name;
        EXPECT_TRUE(Config::IsOnlineTableMode()) << c.name;
    }
}

TEST_F(ConfigFile, WriteThenReadGivesTheSameSettings) {
    const wr::ScratchFolder scratch;
    const std::filesystem::path& dir = scratch.Path();
    const std::filesystem::path file = dir / "Config.xml";
    {
        std::ofstream old(file);
        old << "stale content that must be replaced";
    }
    Config::SetVersion("2.4.0");
    Config::SetVersionCode("24");
    // The ampersand and the quotes have to be escaped inside an XML attribute, so this value comes
    // back whole only if writer and reader agree on escaping.
    Config::SetMarketURL("https://shop.example/a?b=1&c=\"2\"");
    Config::SetIsOnlineTableMode(false);
    ASSERT_TRUE(Config::WriteXml(file));

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    EXPECT_NE(written.find("<IsOnlineTableMode Value=\"false\" />"), std::string::npos) << written;
    // The space after the name keeps "<Version " from matching the start of "<VersionCode".
    EXPECT_LT(written.find("<Version "), written.find("<VersionCode "));
    EXPECT_LT(written.find("<MarketURL "), written.find("<IsOnlineTableMode "));
    EXPECT_NE(written.find("\n    <Version"), std::string::npos) << "indented";

    // Without this reset the values set above would still be in place, and the checks below would
    // pass even if nothing were read.
    Config::ResetToDefaults();
    wr::CapturingLogSink log;
    Config::ReadXmlText(written);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Config::Version(), "2.4.0");
    EXPECT_EQ(Config::VersionCode(), "24");
    EXPECT_EQ(Config::MarketURL(), "https://shop.example/a?b=1&c=\"2\"");
    EXPECT_FALSE(Config::IsOnlineTableMode());
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "Config.xml.tmp"));
}

TEST_F(ConfigFile, WriteIntoAMissingFolderFailsWithALine) {
    const wr::ScratchFolder scratch;
    wr::CapturingLogSink log;
    // The parent folder is not created on the way: the write returns false and logs one error.
    EXPECT_FALSE(Config::WriteXml(scratch / "missing" / "Config.xml"));
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 1);
}

}  // namespace

/*
 * Feeds small hand-written tables into the game's start-up and checks what the stage, config and
 * text managers hold and log afterwards. A test replaces entries in the fixture's resource store,
 * then builds an engine over the fixture's stores and asks for the GameManager, which loads the
 * tables; the results are read from the managers' Instance() calls. The resource names carry the
 * table numbers: 2013985227 for stage rows, 0 for config entries, 1391482172 for texts. Config and
 * the loader settings are shared by the whole process, so the fixture resets them before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>

#include "data/Config.h"
#include "data/ConfigDataManager.h"
#include "data/LocalizationData.h"
#include "data/LocalizationDataManager.h"
#include "data/LocalizationText.h"
#include "data/StageDataManager.h"
#include "data/TableDataLoader.h"
#include "game/GameManager.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/curl/CurlWebClient.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/MemoryResourceStore.h"
#include "platform/text/TextLabel.h"
#include "support/LoopbackHttpServer.h"

// The three table managers and the localized label, fed through the real start-up with
// built-in tables (or, where the order of events matters, a gated loopback server).
namespace {

using Id = TableData::GoogleDocsID;
using namespace std::chrono_literals;

// Two lines: the column names and a filler line that never comes back as a stage. Data rows
// therefore start at the third line, and a table made of this text alone has no stages.
const char* kStageHeader =
    "stageIndex,name,spawnSpeed,enemySpeedMin,enemySpeedMax,stageTime,stageScore,revivalJelly,"
    "stageJellyScore,noteMax\nnotes";

// Stage("2") gives "2,S2,1.5,2,3,20,10,5,5,8": spawn speed 1.5, fall speeds 2 to 3, time 20, score
// 10, revive price 5, jelly score 5 and 8 notes. It fills ten columns and ends without a comma, so
// a test with an eleventh column appends its own comma and cell.
std::string Stage(const std::string& index) {
    return index + ",S" + index + ",1.5,2,3,20,10,5,5,8";
}

// Restores one environment variable when it goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the variable is changed, because the
        // pointer from getenv may no longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A null value removes the variable for the lifetime of the object.
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist, which is not the same as an empty value,
    // so it is removed again instead of being set to "".
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// The stores are members, so they outlive the engine a test body holds in a local variable. The
// engine's services only point at them.
class TableManagers : public testing::Test {
protected:
    void SetUp() override {
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
        // Offline mode makes the loader read the tables from the resource store, so loading ends
        // inside the GameManager call and no test has to wait.
        resources.Set("Config", "<Root><IsOnlineTableMode Value=\"false\"/></Root>");
        // The default tables are the smallest useful set: one playable stage, no config entries
        // and two texts. A test overwrites just the table it is about, and must do so before
        // Start().
        resources.Set("Table/2013985227", std::string(kStageHeader) + "\n" + Stage("1"));
        resources.Set("Table/0", "Key,Type,Value\nx");
        resources.Set(
            "Table/1391482172",
            "index,english,korea\nx\n10027,The end,끝\n10018,Revive for {0},{0}개로 부활");
    }
    void TearDown() override {
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
    }

    // Starts the game: every table is read inside this call.
    std::unique_ptr<wr::HeadlessEngine> Start() {
        // The services hold plain pointers into the fixture, so the returned engine must be gone
        // before the fixture is.
        wr::Engine::Services services;
        services.resources = &resources;
        services.prefs = &prefs;
        auto h = std::make_unique<wr::HeadlessEngine>(services);
        // The result is dropped because the call itself matters: it creates the manager, which
        // loads through the services of the engine built just above. Swapping the two lines would
        // leave it without them.
        GameManager::Instance();
        return h;
    }

    wr::MemoryResourceStore resources;
    wr::MemoryPreferenceStore prefs;
};

TEST_F(TableManagers, StageLookupsAndTheFinalStage) {
    // Stage 3 is left out on purpose to tell the number of rows from the highest stage number.
    resources.Set("Table/2013985227", std::string(kStageHeader) + "\n" + Stage("1") + "\n" +
                                          Stage("2") + "\n" + Stage("4"));
    wr::CapturingLogSink log;
    auto h = Start();
    StageDataManager* stages = StageDataManager::Instance();
    // Three rows numbered 1, 2 and 4 give 3, so the final index is the row count and not the
    // largest key.
    EXPECT_EQ(stages->FinalStageIndex(), 3);
    ASSERT_NE(stages->GetStageData(4), nullptr);
    EXPECT_EQ(stages->GetStageData(4)->stageName, "S4");
    EXPECT_FLOAT_EQ(stages->GetStageData(2)->spawnSpeed, 1.5f);
    // The log has to be empty before the failing lookup, so that the single error counted below
    // can come only from it.
    EXPECT_TRUE(log.Lines().empty());
    // A gap in the numbering gives null even though 3 is within the final index, so callers have
    // to check the pointer.
    EXPECT_EQ(stages->GetStageData(3), nullptr);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Not Exist Stage Data"), 1);
}

// The spawn patterns came after the first sheets: a sheet without their column plays every
// stage as before (the other tests' sheets have none and load without a line), and a sheet
// with it reads each stage's set, logging what it cannot read under the stage's number.
TEST_F(TableManagers, TheSpawnPatternColumnIsOptionalAndItsDamagedCellsAreLoggedPerStage) {
    resources.Set("Table/2013985227", std::string(kStageHeader) + "\n" + Stage("1"));
    {
        // The inner scope ends the first engine and its sink before the second sheet is loaded,
        // which keeps the two logs apart.
        wr::CapturingLogSink log;
        auto h = Start();
        ASSERT_NE(StageDataManager::Instance()->GetStageData(1), nullptr);
        EXPECT_TRUE(StageDataManager::Instance()->GetStageData(1)->spawnPattern.OnlySingle());
        EXPECT_TRUE(log.Lines().empty());
    }
    const std::string header =
        "stageIndex,name,spawnSpeed,enemySpeedMin,enemySpeedMax,stageTime,stageScore,"
        "revivalJelly,stageJellyScore,noteMax,spawnPattern\nnotes";
    // The cells are, in order: empty, two good entries, one unknown name beside a good one, and
    // one entry whose weight is no number.
    resources.Set("Table/2013985227", header + "\n" + Stage("1") + ",\n" + Stage("2") +
                                          ",single:3 wall:1\n" + Stage("3") + ",rain:2 late\n" +
                                          Stage("4") + ",burst:lots");
    wr::CapturingLogSink log;
    auto h = Start();
    StageDataManager* stages = StageDataManager::Instance();
    ASSERT_EQ(stages->FinalStageIndex(), 4);
    // An empty cell means the plain default and logs nothing. For stage 3 "rain:2" is dropped and
    // "late" without a weight counts as "late:1". For stage 4 "burst:lots" is dropped, nothing is
    // left, and the stage falls back to "single:1".
    EXPECT_EQ(stages->GetStageData(1)->spawnPattern.Text(), "single:1");
    EXPECT_EQ(stages->GetStageData(2)->spawnPattern.Text(), "single:3 wall:1");
    EXPECT_EQ(stages->GetStageData(3)->spawnPattern.Text(), "late:1");
    EXPECT_EQ(stages->GetStageData(4)->spawnPattern.Text(), "single:1");
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 3: spawnPattern \"rain:2\" names no pattern"),
              1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 4: spawnPattern \"burst:lots\" has no whole"),
              1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 4: spawnPattern names no usable pattern"), 1);
    // Stage 3 accounts for one line and stage 4 for two, the bad entry and the empty result, so
    // the good cells of stages 1 and 2 added none.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 0);
}

TEST_F(TableManagers, EmptyStageTableStillReportsAndBadRowsAreFiledUnderZero) {
    resources.Set("Table/2013985227", std::string(kStageHeader) + "\nx,Broken,1.5,2,3,20,10,5,5,8");
    wr::CapturingLogSink log;
    auto h = Start();
    // A damaged row does not hold up loading: the mode still reaches completion.
    EXPECT_EQ(GameManager::Instance()->inGameMode, GameManager::InGameMode::TABLE_LOADCOMPLETE);
    // The expected text is matched exactly as the code logs it, missing space included.
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ERROR:stageIndexis not integer value"), 1);
    // The index cell "x" reads as 0 after the error, and the row is kept under that key with its
    // other cells intact.
    ASSERT_NE(StageDataManager::Instance()->GetStageData(0), nullptr);
    EXPECT_EQ(StageDataManager::Instance()->GetStageData(0)->stageName, "Broken");

    // The first engine is still alive when the second is built, and Instance() then answers for
    // the new one: no rows, a final index of 0, and loading that still counts as complete.
    resources.Set("Table/2013985227", kStageHeader);
    auto fresh = Start();
    EXPECT_EQ(StageDataManager::Instance()->FinalStageIndex(), 0);
    EXPECT_TRUE(GameManager::Instance()->LoadComplete());
}

TEST_F(TableManagers, UnplayableStageRowsAreLoggedAndPlayedAsCloseAsTheGameAllows) {
    // Stage 1 is the control with good values. Stage 2 has a zero spawn speed, stage 3 has three
    // faults at once, and stage 4 has a negative spawn speed but equal fall speeds, which are
    // allowed.
    resources.Set("Table/2013985227", std::string(kStageHeader) +
                                          "\n1,Fine,1.5,2,3,20,10,5,5,8"
                                          "\n2,Zero,0,2,3,20,10,5,5,8"
                                          "\n3,Upside,0.01,4,2.5,20,10,5,5,0"
                                          "\n4,Negative,-1,2,2,20,10,5,5,1");
    wr::CapturingLogSink log;
    auto h = Start();
    StageDataManager* stages = StageDataManager::Instance();
    ASSERT_EQ(stages->FinalStageIndex(), 4);
    struct Expected {
        int32_t stage;
        float spawnSpeed;
        float min;
        float max;
        int32_t notes;
    };
    // Spawn speeds of 0, 0.01 and -1 are all raised to 0.02, one fixed step. Stage 3's fall speeds
    // 4 and 2.5 are swapped to 2.5 and 4, and its 0 notes become 1. Stage 4 keeps 2 and 2.
    const Expected expected[] = {
        {1, 1.5f, 2, 3, 8}, {2, 0.02f, 2, 3, 8}, {3, 0.02f, 2.5f, 4, 1}, {4, 0.02f, 2, 2, 1}};
    for (const Expected& e : expected) {
        const StageData* data = stages->GetStageData(e.stage);
        // A missing row ends the test here, before the pointer is used in the lines below.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->spawnSpeed, e.spawnSpeed) << "stage " << e.stage;
        EXPECT_EQ(data->enemySpeedMin, e.min) << "stage " << e.stage;
        EXPECT_EQ(data->enemySpeedMax, e.max) << "stage " << e.stage;
        EXPECT_EQ(data->noteMaxCount, e.notes) << "stage " << e.stage;
    }
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 2: spawnSpeed 0 is not above 0"), 1);
    EXPECT_EQ(
        log.Count(wr::LogLevel::Warning, "Stage 3: spawnSpeed 0.01 is shorter than one fixed step"),
        1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 3: enemySpeedMin 4 is above enemySpeedMax"),
              1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 3: noteMax 0 is below 1"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 4: spawnSpeed -1 is not above 0"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 1:"), 0);
    // One line for stage 2, three for stage 3 and one for stage 4 make five, so each correction is
    // logged once and the values left alone are not logged.
    EXPECT_EQ(log.Lines().size(), 5u);
}

// Numbers the columns can hold but the game cannot play: a price that pays the player, a score
// or a price that would overflow, a note count beyond what the note pools hold, fall speeds
// that never bring an enemy down, a note time before the stage starts.
TEST_F(TableManagers, OutOfRangeStageNumbersAreLoggedAndClamped) {
    // Each row strains different columns: a negative price, the smallest int, the largest int with
    // a huge note count, speeds and a time at or below zero, and finally nan and inf.
    resources.Set("Table/2013985227", std::string(kStageHeader) +
                                          "\n1,Pays,1.5,2,3,20,10,-1000,5,8"
                                          "\n2,Min,1.5,2,3,20,-2147483648,-2147483648,-7,8"
                                          "\n3,Max,1.5,2,3,20,2147483647,2147483647,5,1000000"
                                          "\n4,Still,1.5,-1,0,-5,10,5,5,30"
                                          "\n5,Never,1.5,nan,inf,inf,10,5,5,31");
    wr::CapturingLogSink log;
    auto h = Start();
    StageDataManager* stages = StageDataManager::Instance();
    ASSERT_EQ(stages->FinalStageIndex(), 5);
    struct Expected {
        int32_t stage;
        int32_t score;
        int32_t price;
        int32_t jellyScore;
        int32_t notes;
        float min;
        float max;
        float time;
    };
    // Both fall speeds are raised to this same value when they are too low, so a stage can end up
    // with one fixed speed.
    const float slow = StageData::kMinimumFallSpeed;
    // Negative amounts become 0, while the largest int is a legal score and price and stays. In
    // stage 5 an infinite maximum speed falls to the slowest speed instead of a high one, and an
    // infinite time becomes 0. Stage 4 keeps 30 notes and stage 5's 31 are cut, which puts the
    // limit at 30.
    const Expected expected[] = {
        {1, 10, 0, 5, 8, 2, 3, 20},
        {2, 0, 0, 0, 8, 2, 3, 20},
        {3, 2147483647, 2147483647, 5, StageData::kMaxNoteCount, 2, 3, 20},
        {4, 10, 5, 5, 30, slow, slow, 0},
        {5, 10, 5, 5, StageData::kMaxNoteCount, slow, slow, 0},
    };
    for (const Expected& e : expected) {
        const StageData* data = stages->GetStageData(e.stage);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->stageScore, e.score) << "stage " << e.stage;
        EXPECT_EQ(data->revivalJelly, e.price) << "stage " << e.stage;
        EXPECT_EQ(data->stageJellyscore, e.jellyScore) << "stage " << e.stage;
        EXPECT_EQ(data->noteMaxCount, e.notes) << "stage " << e.stage;
        EXPECT_EQ(data->enemySpeedMin, e.min) << "stage " << e.stage;
        EXPECT_EQ(data->enemySpeedMax, e.max) << "stage " << e.stage;
        EXPECT_EQ(data->stageTime, e.time) << "stage " << e.stage;
    }
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 1: revivalJelly -1000 is below 0"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 2: stageScore -2147483648 is below 0"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 2: revivalJelly -2147483648 is below 0"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 2: stageJellyScore -7 is below 0"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 3: noteMax 1000000 is above"), 1);
    EXPECT_EQ(
        log.Count(wr::LogLevel::Warning, "Stage 4: enemySpeedMin -1 is below the slowest fall"), 1);
    EXPECT_EQ(
        log.Count(wr::LogLevel::Warning, "Stage 4: enemySpeedMax 0 is below the slowest fall"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 4: stageTime -5 is not a time of play"), 1);
    // Exactly 30 notes is within the limit and must not be logged; 31 in the next row is the first
    // count that is.
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 4: noteMax"), 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Stage 5: noteMax 31 is above"), 1);
}

// The balance and the score stay within 0..INT_MAX whatever the stored value or the stage's
// numbers: a jelly balance near the top does not wrap below zero, a stored negative one is
// read as 0, a score at the top stays there, and the free revive of a price floored at 0 pays
// nothing.
TEST_F(TableManagers, JellyAndScoreSaturateInsteadOfWrapping) {
    // Stage 1 pays the largest int per point and has a price below zero; stage 2 costs the largest
    // int, which is just what a full balance can pay.
    resources.Set("Table/2013985227", std::string(kStageHeader) +
                                          "\n1,Top,1.5,2,3,20,2147483647,-5,5,8"
                                          "\n2,Dear,1.5,2,3,20,10,2147483647,5,8");
    // This is 7 below the largest int, so the ten jellies added below would pass it by 3 if the
    // sum did not stop there.
    prefs.SetInt("Jelly", 2147483640);
    wr::CapturingLogSink log;
    auto h = Start();
    GameManager* game = GameManager::Instance();
    // Score and price are taken from the current stage's row, so the stage is set before they are
    // used.
    game->currentStage = 1;
    for (int i = 0; i < 10; ++i) {
        game->PlusJelly();
    }
    EXPECT_EQ(game->Jelly(), 2147483647);
    // The first point lifts the score from 0 to the largest int, and the second would overflow it.
    game->PlusScore();
    game->PlusScore();
    EXPECT_EQ(game->Score(), 2147483647);
    EXPECT_EQ(game->RequiredJelly(), 0);
    // A revive follows a game over, so each revive in this test is preceded by one.
    game->SetGameOver();
    game->RestartGame_Jelly();
    EXPECT_EQ(game->Jelly(), 2147483647) << "a revive priced below 0 pays nothing";
    EXPECT_EQ(prefs.GetInt("Jelly"), 2147483647);
    game->currentStage = 2;
    game->SetGameOver();
    // Price and balance are equal here, so the revive is granted and leaves exactly 0.
    game->RestartGame_Jelly();
    EXPECT_EQ(game->Jelly(), 0);
    EXPECT_FALSE(game->isGameOver);

    // The smallest int is tried as well because it has no positive counterpart, which makes it the
    // hardest case for any arithmetic on the stored value.
    for (const int stored : {-1000, std::numeric_limits<int>::min()}) {
        prefs.SetInt("Jelly", stored);
        // A new sink for each value keeps the warning of one round out of the count of the next.
        wr::CapturingLogSink again;
        auto fresh = Start();
        EXPECT_EQ(GameManager::Instance()->Jelly(), 0) << stored;
        EXPECT_EQ(again.Count(wr::LogLevel::Warning, "Stored jelly " + std::to_string(stored)), 1);
    }
}

// A sheet can say anything: a caption of megabytes is cut to what a screen can show, a table of
// more rows than any game needs is read up to the limit, and loading still completes.
TEST_F(TableManagers, HugeCaptionsAreCutAndRowsPastTheLimitAreNotRead) {
    // The repeated piece is 9 bytes long and contains a three-byte character, so the cut can land
    // inside a character.
    std::string huge;
    while (huge.size() < 3u * 1024u * 1024u) {
        huge += "rain 비 ";
    }
    // The long text stands in the English column of one row and in the Korean column of the other,
    // which shows that both languages are cut and logged whichever one is in use.
    resources.Set("Table/1391482172",
                  "index,english,korea\nx\n10027," + huge + ",끝\n10018," + "Revive," + huge);
    std::string stages = kStageHeader;
    // Five rows more than the limit are written, numbered from 1, so the final index shows where
    // reading stopped.
    for (std::size_t i = 1; i <= TableData::kMaxRowsRead + 5; ++i) {
        stages += "\n" + Stage(std::to_string(i));
    }
    resources.Set("Table/2013985227", stages);
    // English is stored so that the lookup of 10027 returns the long text and not the short Korean
    // one.
    prefs.SetInt("Language", LocalizationDataManager::kEnglish);
    wr::CapturingLogSink log;
    auto h = Start();
    EXPECT_TRUE(GameManager::Instance()->LoadComplete());
    const std::string english = LocalizationDataManager::Instance()->GetLocalizationData(10027);
    EXPECT_LE(english.size(), LocalizationData::kMaxTextBytes);
    // The cut falls on a whole character, so a few bytes may stay unused. The bound allows up to
    // three, enough for any UTF-8 character that did not fit.
    EXPECT_GT(english.size(), LocalizationData::kMaxTextBytes - 4);
    EXPECT_EQ(huge.compare(0, english.size(), english), 0) << "the text's beginning";
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Text 10027: the English text of"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Text 10018: the Korean text of"), 1);
    EXPECT_EQ(StageDataManager::Instance()->FinalStageIndex(),
              static_cast<int32_t>(TableData::kMaxRowsRead));
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Stage table: rows after the 10000th are not read"),
              1);
}

TEST_F(TableManagers, ConfigEntriesByType) {
    // The rows cover good values, values that do not parse, type names that are not exact, and one
    // key used with several types. The doubled backslash puts a backslash and an n into the cell,
    // not a line break, so the row stays whole but the number does not parse.
    resources.Set("Table/0",
                  "Key,Type,Value\nx\n"
                  "lives,int,3\n"
                  "broken,int,abc\n"
                  "gravity,float,9.81\n"
                  "comma,float,1\\n5\n"
                  "title,string, Whisker Rain \n"
                  "lives,string,three\n"
                  "capital,Int,4\n"
                  "spaced,int ,5\n"
                  "lives,int,99");
    wr::CapturingLogSink log;
    auto h = Start();
    ConfigDataManager* config = ConfigDataManager::Instance();
    // The starting values differ from every expected result, so a getter that left its output
    // untouched would be noticed.
    int32_t i = -1;
    float f = -1;
    std::string s = "x";
    EXPECT_TRUE(config->GetInt("lives", i));
    EXPECT_EQ(i, 3) << "the first of two rows with the same key and type is kept";
    // Key and type together identify an entry, so "lives" can exist as an int and as a string
    // without a clash.
    EXPECT_TRUE(config->GetString("lives", s));
    EXPECT_EQ(s, "three");
    // A value that does not parse is still filed, as 0, and the getter returns true. Only the
    // error in the log tells it from a real 0.
    EXPECT_TRUE(config->GetInt("broken", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(config->GetFloat("gravity", f));
    EXPECT_FLOAT_EQ(f, 9.81f);
    EXPECT_TRUE(config->GetFloat("comma", f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(config->GetString("title", s));
    // Spaces around a string value belong to the value and are kept.
    EXPECT_EQ(s, " Whisker Rain ");
    // Type names must match exactly: "Int" with a capital and "int " with a space are both
    // refused, so no entry exists. A failed lookup resets the output to 0 or an empty string.
    EXPECT_FALSE(config->GetInt("capital", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(config->GetInt("spaced", i));
    EXPECT_FALSE(config->GetString("absent", s));
    EXPECT_EQ(s, "");
    // The key exists under two other types, but a lookup does not convert between them.
    EXPECT_FALSE(config->GetFloat("lives", f));
    EXPECT_EQ(f, 0.0f);

    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ConfigData: int parsing Error: KEY-broken"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ConfigData: float parsing Error: KEY-comma"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ConfigData: Invalid Type-KEYcapital"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ConfigData: Invalid Type-KEYspaced"), 1);
    // Two parse errors and two refused types make four, so the failed lookups above added no
    // errors.
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 4);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "lives of type int appears twice"), 1);
}

TEST_F(TableManagers, LanguageFromTheStoreOrTheSystem) {
    struct Case {
        const char* locale;
        std::optional<int> stored;
        int32_t expected;
    };
    // Without a stored choice a Korean locale gives Korean and the others give English. A stored
    // choice beats the locale: 23 is Korean, 10 is English, and an unknown 12 gives English even
    // on a Korean system.
    const Case cases[] = {
        {"ko_KR.UTF-8", std::nullopt, LocalizationDataManager::kKorean},
        {"en_US.UTF-8", std::nullopt, LocalizationDataManager::kEnglish},
        {"de_DE.UTF-8", std::nullopt, LocalizationDataManager::kEnglish},
        {"C", std::nullopt, LocalizationDataManager::kEnglish},
        {"en_US.UTF-8", 23, LocalizationDataManager::kKorean},
        {"ko_KR.UTF-8", 10, LocalizationDataManager::kEnglish},
        {"ko_KR.UTF-8", 12, LocalizationDataManager::kEnglish},
    };
    for (const Case& c : cases) {
        // The locale is set before Start() because the language is settled during loading, and it
        // is restored at the end of each round.
        ScopedEnv all("LC_ALL", c.locale);
        // Assigning an empty store removes the choice of the previous round.
        prefs = wr::MemoryPreferenceStore();
        if (c.stored) {
            prefs.SetInt("Language", *c.stored);
        }
        auto h = Start();
        LocalizationDataManager* texts = LocalizationDataManager::Instance();
        EXPECT_EQ(texts->CurrentLanguage(), c.expected) << c.locale;
        EXPECT_EQ(prefs.HasKey("Language"), c.stored.has_value()) << "loading writes nothing";
        EXPECT_EQ(texts->GetLocalizationData(10027),
                  c.expected == LocalizationDataManager::kKorean ? "끝" : "The end");
    }
}

TEST_F(TableManagers, EnglishBeforeTheTableLoadsAndSwitchingStoresTheLanguage) {
    prefs.SetInt("Language", 23);
    // The engine is built by hand instead of through Start() so that the text manager can be
    // examined before the tables load.
    wr::Engine::Services services;
    services.resources = &resources;
    services.prefs = &prefs;
    wr::HeadlessEngine h(services);
    LocalizationDataManager* texts = LocalizationDataManager::Instance();
    // The stored 23 is not applied yet; it takes effect once loading is done.
    EXPECT_EQ(texts->CurrentLanguage(), LocalizationDataManager::kEnglish);
    EXPECT_FALSE(texts->LoadComplete);
    GameManager::Instance();
    EXPECT_TRUE(texts->LoadComplete);
    EXPECT_EQ(texts->CurrentLanguage(), LocalizationDataManager::kKorean);

    texts->UpdateLanguageText(LocalizationDataManager::kEnglish);
    // Switching writes the choice to the store immediately, 10 for English and 23 for Korean.
    EXPECT_EQ(prefs.GetInt("Language"), 10);
    EXPECT_EQ(texts->GetLocalizationData(10018), "Revive for {0}");
    texts->UpdateLanguageText(LocalizationDataManager::kKorean);
    EXPECT_EQ(prefs.GetInt("Language"), 23);
    EXPECT_EQ(texts->GetLocalizationData(10018), "{0}개로 부활");

    // The sink is created late so that it holds only what the missing index logs.
    wr::CapturingLogSink log;
    EXPECT_EQ(texts->GetLocalizationData(424242), "");
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "no entry for index 424242"), 1);
}

// A label: a text widget and the localization component on one object.
LocalizationText& MakeLabel(wr::Scene& scene, const std::string& name, int32_t index,
                            bool withText = true) {
    // The index is assigned between BeginBuild and EndBuild, so keep it inside that bracket.
    // Set-up errors are already logged when this function returns, as the fault test below counts
    // them without a Step.
    scene.BeginBuild();
    wr::SceneObject& object = scene.CreateObject(name);
    if (withText) {
        object.AddComponent<wr::TextLabel>().SetText("placeholder");
    }
    LocalizationText& label = object.AddComponent<LocalizationText>();
    label.LocalizationIndex = index;
    scene.EndBuild();
    return label;
}

// The label must have been made with a text widget, since the component pointer is used without a
// check.
std::string Shown(const LocalizationText& label) {
    return label.Owner().GetComponent<wr::TextLabel>()->Text();
}

TEST_F(TableManagers, LabelWaitsForTheTableThenFollowsTheLanguage) {
    // The localization table arrives only when the test lets it, over a loopback server.
    wrtest::LoopbackHttpServer server([](const std::string& target) {
        wrtest::LoopbackHttpServer::Response response;
        // Only the text table carries a gate name; its answer is held until the test opens
        // "texts", while the other tables are answered right away.
        response.gate = target.ends_with("gid=1391482172") ? "texts" : "";
        response.body = target.ends_with("gid=1391482172")
                            ? "index,english,korea\nx\n10001,Start,시작"
                            : "Key,Type,Value\nx";
        if (target.ends_with("gid=2013985227")) {
            response.body = std::string(kStageHeader) + "\n" + Stage("1");
        }
        return response;
    });
    resources.Set("Config", "<Root><IsOnlineTableMode Value=\"true\"/></Root>");
    // The address must be in place before the GameManager starts loading. The fixture's reset
    // removes it again.
    TableDataLoader::GetSettings().serviceBase = server.BaseUrl();
    wr::CurlWebClient::Options options;
    options.allowLoopbackHttp = true;
    wr::CurlWebClient web(options);
    wr::Engine::Services services;
    services.resources = &resources;
    services.prefs = &prefs;
    services.web = &web;
    wr::HeadlessEngine h(services);
    GameManager::Instance();

    LocalizationText& label = MakeLabel(h.scene(), "StartLabel", 10001);
    h.Step();
    EXPECT_EQ(Shown(label), "placeholder") << "unchanged until the table has loaded";

    server.Open("texts");
    // The deadline turns a load that never finishes into a failed expectation instead of a hanging
    // test.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!LocalizationDataManager::Instance()->LoadComplete &&
           std::chrono::steady_clock::now() < end) {
        // Frames have to be stepped while waiting, and the short sleep leaves time for the
        // transfer.
        h.Step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Shown(label), "Start");

    // Disabled and enabled again in the same language: not set again.
    label.Owner().GetComponent<wr::TextLabel>()->SetText("edited");
    // The edited text is a marker: had enabling the label looked its text up again, "Start" would
    // have replaced it.
    label.Owner().SetActive(false);
    label.Owner().SetActive(true);
    EXPECT_EQ(Shown(label), "edited");

    // A language change reaches the label at once, even while it is disabled.
    label.Owner().SetActive(false);
    LocalizationDataManager::Instance()->UpdateLanguageText(LocalizationDataManager::kKorean);
    EXPECT_EQ(Shown(label), "시작");

    // A destroyed label is no longer notified.
    h.scene().Destroy(label.Owner());
    // Destruction is completed by a frame, so the step comes before the language change. The last
    // call has no expectation after it: it only has to return without reaching the removed label.
    h.Step();
    LocalizationDataManager::Instance()->UpdateLanguageText(LocalizationDataManager::kEnglish);
}

TEST_F(TableManagers, LabelSetUpFaultsAreLoggedAndHarmless) {
    // Loading happens before the sink exists, so only messages about labels are counted.
    auto h = Start();
    wr::CapturingLogSink log;
    // This index has a text, so the missing widget is the label's only fault.
    MakeLabel(h->scene(), "Bare", 10027, false);
    LocalizationText& unset = MakeLabel(h->scene(), "Unset", 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "There is no Text Component: Bare"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Localization index is not setted : Unset"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "no entry for index 0"), 1);
    // Index 0 is still looked up after the complaint; the lookup finds nothing, and the empty
    // result replaces the placeholder.
    EXPECT_EQ(Shown(unset), "");
    LocalizationDataManager::Instance()->UpdateLanguageText(LocalizationDataManager::kKorean);
    // The language change makes the label without an index look up 0 once more, which raises the
    // count from 1 to 2.
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "no entry for index 0"), 2);
}

}  // namespace

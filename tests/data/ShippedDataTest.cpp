/*
 * Loads the tables and the config file from the assets folder through the game's own readers and
 * checks their content. Text fetches a table by its id, TableData splits it into rows, and a form
 * turns each row into a stage, config or localization record. A log sink is in place meanwhile, so
 * a cell that cannot be read fails the test by its log line. Records are also compared with each
 * other, so an edit to a table can break a test without any change of code.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/LocalizationData.h"
#include "data/StageData.h"
#include "data/TConfigData.h"
#include "data/TLocalizationData.h"
#include "data/TStageData.h"
#include "data/TableData.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FolderResourceStore.h"

// The tables and the config file that ship with the game: they must load without a single
// error line, since a bad shipped file would only show up as a wrong stage on a player's phone.
namespace {

// One store shared by the tests, built on first use. As a function static it outlives the callers
// that use the reference.
const wr::FolderResourceStore& Resources() {
    static const wr::FolderResourceStore store(std::string(WR_ASSETS_DIR) + "/Resources");
    return store;
}

std::string Text(TableData::GoogleDocsID id) {
    std::optional<std::string> text = Resources().LoadText("Table/" + TableData::IdText(id));
    // A missing file is recorded as a failure, and the empty string then lets the caller go on
    // without touching an empty optional.
    EXPECT_TRUE(text.has_value()) << TableData::IdText(id);
    return text.value_or("");
}

TEST(ShippedData, EveryTableLoadsWithoutAnErrorLineAndEndsWithoutALineFeed) {
    for (TableData::GoogleDocsID id : TableData::kAllGoogleDocsIDs) {
        const std::string text = Text(id);
        ASSERT_FALSE(text.empty());
        // back() needs a non-empty text, which the assertion above makes sure of.
        EXPECT_NE(text.back(), '\n') << TableData::IdText(id);
        EXPECT_EQ(text.find('\r'), std::string::npos) << TableData::IdText(id);
        wr::CapturingLogSink log;
        TableData table;
        table.LoadRawText(text);
        EXPECT_FALSE(table.dicTableData.empty());
        // The message is built only when the expectation fails, that is when there is at least one
        // line, so index 0 exists.
        EXPECT_TRUE(log.Lines().empty()) << TableData::IdText(id) << ": " << log.Lines()[0].text;
    }
}

TEST(ShippedData, StagesAreNumberedFromOneAndGetHarder) {
    wr::CapturingLogSink log;
    TableData table;
    table.LoadRawText(Text(TableData::GoogleDocsID::STAGE));
    std::vector<StageData> stages;
    for (const auto& [key, row] : table.dicTableData) {
        TStageData form;
        form.SetDataValues(row);
        // Kept in the order of dicTableData, so the index check below also requires the rows to
        // run from stage 1 without gaps.
        stages.emplace_back(form);
    }
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_GE(stages.size(), 30u);
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageData& s = stages[i];
        EXPECT_EQ(s.index, static_cast<int32_t>(i + 1));
        EXPECT_FALSE(s.stageName.empty());
        EXPECT_GT(s.spawnSpeed, 0.0f);
        EXPECT_GT(s.enemySpeedMin, 0.0f);
        EXPECT_LT(s.enemySpeedMin, s.enemySpeedMax) << s.index;
        EXPECT_GE(s.noteMaxCount, 1) << s.index;
        EXPECT_GT(s.stageScore, 0);
        if (i == 0) {
            continue;
        }
        const StageData& p = stages[i - 1];
        // Enemy speeds must rise strictly from stage to stage. spawnSpeed may stay or fall, and
        // the remaining values may stay or grow.
        EXPECT_LE(s.spawnSpeed, p.spawnSpeed) << s.index;
        EXPECT_GT(s.enemySpeedMin, p.enemySpeedMin) << s.index;
        EXPECT_GT(s.enemySpeedMax, p.enemySpeedMax) << s.index;
        EXPECT_GE(s.stageTime, p.stageTime) << s.index;
        EXPECT_GE(s.stageScore, p.stageScore) << s.index;
        EXPECT_GE(s.revivalJelly, p.revivalJelly) << s.index;
        EXPECT_GE(s.noteMaxCount, p.noteMaxCount) << s.index;
    }
    // A table with the same spawnSpeed and noteMaxCount throughout would pass the comparisons
    // above, so the two ends must differ.
    EXPECT_LT(stages.back().spawnSpeed, stages.front().spawnSpeed);
    EXPECT_GT(stages.back().noteMaxCount, stages.front().noteMaxCount);
}

TEST(ShippedData, ConfigRowsReadAsTheirTypes) {
    wr::CapturingLogSink log;
    TableData table;
    table.LoadRawText(Text(TableData::GoogleDocsID::CONFIG));
    std::set<std::string> keys;
    for (const auto& [key, row] : table.dicTableData) {
        TConfigData form;
        form.SetDataValues(row);
        ConfigData entry(form);
        // insert reports false for a pair already there. The type is part of the pair, so the same
        // key may appear under two types.
        EXPECT_TRUE(keys.insert(entry.type + "/" + entry.key).second) << entry.key;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ShippedData, LocalizationCoversEveryIndexTheGameAsksForInBothLanguages) {
    wr::CapturingLogSink log;
    TableData table;
    table.LoadRawText(Text(TableData::GoogleDocsID::LOCALIZATION));
    std::map<int32_t, LocalizationData> texts;
    for (const auto& [key, row] : table.dicTableData) {
        TLocalizationData form;
        form.SetDataValues(row);
        LocalizationData entry(form);
        EXPECT_TRUE(texts.emplace(entry.index, entry).second) << "twice: " << entry.index;
    }
    EXPECT_TRUE(log.Lines().empty());
    for (int32_t index : {10018, 10027, 20001, 20002, 20003, 20004, 20005, 20006}) {
        EXPECT_TRUE(texts.contains(index)) << index;
    }
    for (const auto& [index, entry] : texts) {
        EXPECT_NE(index, 0);
        EXPECT_FALSE(entry.english.empty()) << index;
        EXPECT_FALSE(entry.korea.empty()) << index;
    }
    // The revive price goes into {0}.
    EXPECT_NE(texts.at(10018).english.find("{0}"), std::string::npos);
    EXPECT_NE(texts.at(10018).korea.find("{0}"), std::string::npos);
    // Korean texts are written in Hangul (the language names aside).
    int hangul = 0;
    // Hangul syllables lie from U+AC00 to U+D7A3, and in UTF-8 they start with a byte from EA to
    // ED; 한, U+D55C, is ED 95 9C. One such byte is enough for a text to count.
    for (const auto& [index, entry] : texts) {
        hangul += entry.korea.find("\xEC") != std::string::npos ||
                  entry.korea.find("\xEB") != std::string::npos ||
                  entry.korea.find("\xEA") != std::string::npos ||
                  entry.korea.find("\xED") != std::string::npos;
    }
    // At most one entry may have no Hangul at all.
    EXPECT_GE(hangul, static_cast<int>(texts.size()) - 1);
}

TEST(ShippedData, ConfigFileSelectsTheBuiltInTables) {
    // Config is static state shared with other tests, so it is reset before the read and again at
    // the end.
    Config::ResetToDefaults();
    wr::CapturingLogSink log;
    Config::ReadXml(Resources());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Config::IsOnlineTableMode());
    Config::ResetToDefaults();
}

}  // namespace

/*
 * Damages valid input at random and hands it to the table, config, preference and record readers,
 * mostly just expecting them to return. Mutate applies a few random edits to a seed text, and each
 * test loops over that with its own fixed-seed generator. The first two tests have no
 * expectations, so only a crash, a hang or a sanitizer report fails them; the other two also check
 * how much damage is accepted and that the game still reaches its menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/TStageData.h"
#include "data/TableData.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/core/Random.h"
#include "platform/storage/PreferenceFileFormat.h"
#include "platform/text/Culture.h"
#include "support/GameFixture.h"

// Mutation runs over every parser that reads outside input: the shipped files are the seeds,
// mutated by flips, cuts, splices and inserted separators. A parser must neither crash nor
// hang; under the sanitizer build this also catches reads out of bounds. Deterministic seeds,
// so a failure replays.

namespace {

// Binary mode keeps line endings and bytes as they are in the file. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(WR_ASSETS_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Edits build on one another, so later ones work on text that is already damaged, possibly empty.
// The upper bound of Range is exclusive, which the indexing relies on: one to seven edits are
// made, and the last kind is reached through default.
std::string Mutate(const std::string& seed, wr::Random& random) {
    std::string s = seed;
    // The array has no terminator, so sizeof is the number of choices. The three high bytes are
    // pieces of a multi-byte UTF-8 character and make broken text when inserted alone.
    static const char kSpecial[] = {',',  '"', '\n', '\r', '\\',   '<',    '>',    '&', '\t',
                                    '\0', '-', '.',  'e',  '\xEA', '\xB0', '\x80', ' '};
    const int edits = random.Range(1, 8);
    for (int e = 0; e < edits; ++e) {
        const int size = static_cast<int>(s.size());
        const int at = size > 0 ? random.Range(0, size) : 0;
        switch (random.Range(0, 5)) {
            case 0:  // flip a byte
                if (size > 0) {
                    // Shifting 0..255 down by 128 covers each value of a signed byte, -128 to 127.
                    s[static_cast<std::size_t>(at)] = static_cast<char>(random.Range(0, 256) - 128);
                }
                break;
            case 1:  // insert a separator the grammar cares about
                s.insert(s.begin() + at,
                         kSpecial[random.Range(0, static_cast<int>(sizeof kSpecial))]);
                break;
            case 2:  // cut the rest
                s.resize(static_cast<std::size_t>(at));
                break;
            case 3: {  // duplicate a stretch
                const int len = random.Range(0, 64);
                // substr makes a copy first, so the string can be inserted into itself. A length
                // past the end is shortened, and position 0 is valid even for an empty string.
                s.insert(static_cast<std::size_t>(at),
                         s.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len)));
                break;
            }
            default:  // erase a stretch
                s.erase(static_cast<std::size_t>(at),
                        static_cast<std::size_t>(random.Range(0, 32)));
                break;
        }
    }
    return s;
}

constexpr int kRounds = 400;

}  // namespace

TEST(ParserRobustness, TableTextAndRowForms) {
    const std::vector<std::string> seeds = {ReadAsset("Resources/Table/2013985227.csv"),
                                            ReadAsset("Resources/Table/0.csv"),
                                            ReadAsset("Resources/Table/1391482172.csv")};
    wr::Random random(20261223);
    // The sink takes in the flood of messages, and clearing it each round keeps it from growing.
    wr::CapturingLogSink quiet;
    // This culture writes a decimal comma, so number cells go down a different parsing path than
    // with the invariant one.
    const wr::Culture comma = wr::Culture::FromLocaleName("de_DE.UTF-8");
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = Mutate(seeds[static_cast<std::size_t>(round % 3)], random);
        TableData table;
        table.LoadRawText(text);
        // Every row, typed as a stage row under both cultures: readers see hostile cells.
        for (const auto& [key, row] : table.dicTableData) {
            TStageData form(wr::Culture::Invariant());
            form.SetDataValues(row);
            TStageData commaForm(comma);
            commaForm.SetDataValues(row);
        }
        quiet.Clear();
    }
}

TEST(ParserRobustness, ConfigFile) {
    const std::string seed = ReadAsset("Resources/Config.xml");
    wr::Random random(7);
    wr::CapturingLogSink quiet;
    for (int round = 0; round < kRounds; ++round) {
        // Config is shared state, so each round starts from the defaults and a failure depends on
        // that round's text alone.
        Config::ResetToDefaults();
        Config::ReadXmlText(Mutate(seed, random));
        quiet.Clear();
    }
    Config::ResetToDefaults();
}

TEST(ParserRobustness, PreferenceFile) {
    const std::vector<wr::PreferenceStore::Entry> entries = {
        {"IsBGMOn", wr::PreferenceStore::Kind::Int, 1, ""},
        {"Jelly", wr::PreferenceStore::Kind::Int, 42, ""},
        {"Language", wr::PreferenceStore::Kind::Text, 0, "23"},
        {"scoreString", wr::PreferenceStore::Kind::Text, 0, "500,7,300,2"},
    };
    const std::string seed = wr::PreferenceFileFormat::Encode(entries);
    wr::Random random(99);
    // The limit is 400 / 20, so at most 19 texts may be accepted. It is not zero because some
    // edits change nothing, such as erasing a stretch of length 0.
    int accepted = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = Mutate(seed, random);
        std::string problem;
        if (wr::PreferenceFileFormat::Decode(text, problem).has_value()) {
            ++accepted;
        }
    }
    // The checksum and count turn away nearly every damaged file.
    EXPECT_LT(accepted, kRounds / 20);
}

TEST(ParserRobustness, RecordTextAtStartUp) {
    wr::Random random(5);
    wr::CapturingLogSink quiet;
    // Fewer rounds than elsewhere, because each one starts a complete game.
    for (int round = 0; round < 60; ++round) {
        wr::MemoryPreferenceStore prefs;
        // The seed is a list of score and stage pairs, seven records in all. Duplicated stretches
        // can add more, hence the cap of ten checked below.
        prefs.SetString("scoreString",
                        Mutate("1100,11,1000,10,900,9,800,8,700,7,600,6,500,5", random));
        wr::GameFixture f(&prefs);
        f.Step();
        // Damaged records must not stop start-up; on failure the message shows what was stored
        // under the damaged key.
        ASSERT_EQ(f.Mode(), GameManager::InGameMode::MENU)
            << prefs.GetString("scoreString.damaged");
        EXPECT_LE(f.game().displayDicScores.size(), 10u);
    }
}

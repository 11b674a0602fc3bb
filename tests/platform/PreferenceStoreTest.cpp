/*
 * Runs one set of behavioural checks against both the in-memory and the file-backed preference
 * store. Every test is parameterised by a StoreKind, whose make function builds a store for that
 * test alone, so no test depends on what another wrote. The checks go through the PreferenceStore
 * interface, so another implementation can join by adding an entry to the instantiation at the
 * end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "support/ScratchFolder.h"

namespace wr {

namespace {

// The behaviour every store shares, run against each one.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const ScratchFolder&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreKind; failures then show the name instead of raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    ScratchFolder folder_;
    // Declared after folder_ because members are built in order and make may take a path inside
    // the folder. Destruction runs in reverse, so the store goes first.
    std::unique_ptr<PreferenceStore> store_ = GetParam().make(folder_);
};

TEST_P(PreferenceStoreContract, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store_->GetInt("Jelly"), 0);
    EXPECT_EQ(store_->GetInt("IsBGMOn", 1), 1);
    EXPECT_EQ(store_->GetString("scoreString"), "");
    EXPECT_EQ(store_->GetString("Language", "English"), "English");
    EXPECT_FALSE(store_->HasKey("Jelly"));
    EXPECT_TRUE(store_->Entries().empty());
}

TEST_P(PreferenceStoreContract, AKeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
    store_->SetInt("Jelly", 42);
    EXPECT_EQ(store_->GetInt("Jelly", 7), 42);
    EXPECT_EQ(store_->GetString("Jelly", "none"), "none");

    // Writing text replaces the integer under the same key. Although "42" looks like a number,
    // GetInt must not parse it and returns its default, 7.
    store_->SetString("Jelly", "42");
    EXPECT_EQ(store_->GetInt("Jelly", 7), 7);
    EXPECT_EQ(store_->GetString("Jelly", "none"), "42");

    store_->SetInt("Jelly", -3);
    EXPECT_EQ(store_->GetInt("Jelly"), -3);
    EXPECT_EQ(store_->GetString("Jelly", "none"), "none");
    EXPECT_TRUE(store_->HasKey("Jelly"));
}

TEST_P(PreferenceStoreContract, EntriesAreOrderedByKeyWithTheirKind) {
    store_->SetString("scoreString", "450,5");
    store_->SetInt("IsBGMOn", 0);
    store_->SetInt("Jelly", 12);
    const std::vector<PreferenceStore::Entry> expected = {
        {"IsBGMOn", PreferenceStore::Kind::Int, 0, ""},
        {"Jelly", PreferenceStore::Kind::Int, 12, ""},
        {"scoreString", PreferenceStore::Kind::Text, 0, "450,5"},
    };
    EXPECT_EQ(store_->Entries(), expected);
}

TEST_P(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
    store_->SetInt("Jelly", 12);
    store_->SetString("Language", "Korean");
    store_->DeleteKey("Jelly");
    // Deleting a key that was never set has to leave the other keys alone.
    store_->DeleteKey("NeverSet");
    EXPECT_FALSE(store_->HasKey("Jelly"));
    EXPECT_EQ(store_->GetInt("Jelly", 5), 5);
    EXPECT_EQ(store_->GetString("Language"), "Korean");
    EXPECT_TRUE(store_->Save());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(
        StoreKind{"Memory",
                  [](const ScratchFolder&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreKind{"File",
                  [](const ScratchFolder& folder) {
                      return std::make_unique<FilePreferenceStore>(folder / "prefs.txt");
                  }}),
    [](const ::testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace wr

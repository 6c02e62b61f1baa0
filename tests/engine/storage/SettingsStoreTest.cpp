// Behaviour every settings store must share, run against each implementation.
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::engine {
namespace {

using namespace std::string_literals;

// One implementation under test. The name becomes the last part of each test's name, so it must be
// unique and hold only letters, digits and underscores, as GoogleTest requires.
struct StoreKind {
    const char* name;
    // Hands the caller ownership of a newly opened store. A kind that needs no files may ignore
    // the folder.
    std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path& folder)> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, the
// struct would be shown as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

// GoogleTest builds a new fixture for each test and parameter, so no test sees the keys another
// one wrote.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().open(folder.Path()); }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the store is closed while the folder object still exists.
    test::TempFolder folder;
    std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsStoreContract, MissingKeyGivesTheDefaultAndIsNotCreatedByReading) {
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("coins", 42), 42);
    EXPECT_EQ(store->GetFloat("volume"), 0.f);
    EXPECT_EQ(store->GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "Shelly"), "Shelly");
    // Checked after the reads, so a getter that saved its default would show up here.
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_FALSE(store->HasKey("name"));
}

// Each row stores one type; reading the key as either other type must give back the caller's default.
TEST_P(SettingsStoreContract, ReadingAsAnotherTypeGivesTheDefault) {
    struct Case {
        const char* stored;
        std::function<void(SettingsStore&)> write;
    };
    const Case cases[] = {
        {"int", [](SettingsStore& s) { s.SetInt("k", 7); }},
        {"float", [](SettingsStore& s) { s.SetFloat("k", 7.f); }},
        {"string", [](SettingsStore& s) { s.SetString("k", "7"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every row writes the same key, so the previous row's value must go first.
        store->DeleteAll();
        c.write(*store);
        // Copied into a std::string so that the comparisons below compare text, not pointers.
        const std::string stored = c.stored;
        // No conversion happens even where one would be easy: in the float row 7.f is stored, yet
        // GetInt gives -1 and GetString gives "none".
        EXPECT_EQ(store->GetInt("k", -1), stored == "int" ? 7 : -1);
        EXPECT_EQ(store->GetFloat("k", -1.f), stored == "float" ? 7.f : -1.f);
        EXPECT_EQ(store->GetString("k", "none"), stored == "string" ? "7" : "none");
        EXPECT_TRUE(store->HasKey("k"));
    }
}

TEST_P(SettingsStoreContract, WritingAnotherTypeReplacesTheValueAndItsType) {
    store->SetInt("best", 12);
    store->SetString("best", "twelve");
    // The default coming back proves that the earlier 12 is not still held beside the string.
    EXPECT_EQ(store->GetInt("best", -1), -1);
    EXPECT_EQ(store->GetString("best"), "twelve");
    store->SetFloat("best", 1.5f);
    EXPECT_EQ(store->GetString("best", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("best"), 1.5f);
}

TEST_P(SettingsStoreContract, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.f);
    store->SetString("c", "3");
    store->DeleteKey("b");
    // Deleting a key that does not exist is allowed and changes nothing.
    store->DeleteKey("never-set");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.f), -1.f);
    EXPECT_EQ(store->GetString("c"), "3");

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    // The store must stay writable after being emptied, even for a key it held before.
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a"), 5);
}

// Keys are compared as exact bytes: no case folding, no trimming, no pattern matching, no stopping at a NUL.
TEST_P(SettingsStoreContract, KeysThatLookAlikeAreDistinct) {
    // The s suffix keeps the bytes from the NUL on: "level\0x"s has seven characters, while a
    // plain literal would be cut to "level" and collide with the first key.
    const std::string keys[] = {"level", "Level", "level ",    " level",  "lev%",
                                "le_el", "lev",   "level\0x"s, "level\0"s};
    // All keys are written before any is read, so two keys treated as one show up as a wrong
    // index: with case folding, "level" would read 1 instead of 0.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) store->SetInt(keys[i], i);
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->GetInt(keys[i], -1), i);
    }
    // Taken as patterns, these two would also delete "level" (index 0) and "lev" (index 6), which
    // must both survive.
    store->DeleteKey("lev%");
    store->DeleteKey("le_el");
    EXPECT_EQ(store->GetInt("level", -1), 0);
    EXPECT_EQ(store->GetInt("lev", -1), 6);
    EXPECT_FALSE(store->HasKey("lev%"));
}

// Whether a transaction is kept or abandoned (by leaving its scope, here through an exception), memory ends
// up exactly as if all of its writes had happened or none of them: overwrites, new keys, deletions and a
// DeleteAll alike. Reads inside see the writes so far.
TEST_P(SettingsStoreContract, TransactionIsKeptWholeOrUndoneWhole) {
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        // Clears what the committed round left, above all "fresh", which the abandoned round
        // expects to be missing.
        store->DeleteAll();
        store->SetInt("money", 100);
        store->SetInt("level", 4);
        store->SetString("doomed", "x");
        try {
            // Lives inside the try block, so the exception destroys it, uncommitted, before the
            // checks below run.
            SettingsStore::Transaction transaction(*store);
            store->SetInt("money", store->GetInt("money") + 50);
            store->SetInt("level", 5);
            store->SetFloat("fresh", 0.5f);
            store->DeleteKey("doomed");
            EXPECT_EQ(store->GetInt("money"), 150);
            EXPECT_FALSE(store->HasKey("doomed"));
            if (!commit) throw std::runtime_error("the game gave up half way");
            transaction.Commit();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(store->GetInt("money"), commit ? 150 : 100);
        EXPECT_EQ(store->GetInt("level"), commit ? 5 : 4);
        EXPECT_EQ(store->HasKey("fresh"), commit);
        EXPECT_EQ(store->HasKey("doomed"), !commit);
    }

    store->SetInt("kept", 1);
    store->SetInt("changed", 1);
    {
        // Never committed, so the end of this block abandons it. "changed" goes from 1 to 2, is
        // deleted, then becomes 3; undoing must return to the 1 from before the scope, not to a
        // value in between.
        SettingsStore::Transaction transaction(*store);
        store->SetInt("changed", 2);
        store->SetInt("new before", 2);
        store->DeleteAll();
        store->SetInt("alone", 2);
        store->SetInt("changed", 3);
    }
    EXPECT_EQ(store->GetInt("kept"), 1) << "an abandoned DeleteAll takes nothing";
    EXPECT_EQ(store->GetInt("changed"), 1) << "nor keeps what was written before or after it";
    EXPECT_FALSE(store->HasKey("new before"));
    EXPECT_FALSE(store->HasKey("alone"));

    SettingsStore::Transaction outer(*store);
    // The refusal comes from the constructor, so no inner object ever exists and no inner
    // destructor runs.
    EXPECT_THROW(SettingsStore::Transaction inner(*store), std::logic_error);
    store->SetInt("after", 3);
    outer.Commit();
    EXPECT_EQ(store->GetInt("after"), 3) << "a refused inner scope leaves the outer one working";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) {
                                    return std::make_unique<MemorySettingsStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& folder) -> std::unique_ptr<SettingsStore> {
                                    return SqliteSettingsStore::Open(folder);
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tidepool::engine

/*
 * Runs ShowProgress on temporary folders and checks its status, its output and its error text
 * together. Each test first brings the folder into a state through the real settings store, then
 * calls Show, which collects both streams into a Report. The scopes around the stores matter: a
 * report made while one is open meets its lock, so a successful report needs the store closed
 * first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/tidepool/ProgressReport.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "game/core/GameDataManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::app {
namespace {

using core::GameData;

struct Report {
    int status;
    std::string out;
    std::string err;
};

Report Show(const std::filesystem::path& folder) {
    std::ostringstream out, err;
    const int status = ShowProgress(folder, out, err);
    return {status, out.str(), err.str()};
}

TEST(ProgressReport, PrintsTheStoredLevelMoneyAndKeysAsTheGameReadsThem) {
    engine::test::TempFolder folder;
    // A folder without a store is no error: the values are all 0 and the store is named absent.
    EXPECT_EQ(Show(folder.Path()).out, R"({"store":"absent","level_index":0,"money":0,"keys":0})"
                                       "\n");
    {
        // Written through GameData, so the report is tested against the keys the game itself uses.
        // The store closes with the block, releasing its lock for the report below.
        auto store = engine::SqliteSettingsStore::Open(folder.Path());
        GameData data(*store);
        data.SetCurrentLevel(7);
        data.SetScore(-15);  // never clamped, so it must read back as stored
        data.SetCurrentKeyCount(2);
    }
    const Report report = Show(folder.Path());
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, R"({"store":"ok","level_index":7,"money":-15,"keys":2})"
                          "\n");
}

TEST(ProgressReport, AStoreThatDoesNotOpenCleanlyIsReportedWithStatusOne) {
    engine::test::TempFolder folder;
    {
        auto store = engine::SqliteSettingsStore::Open(folder.Path());
        store->SetInt(GameData::LEVELKEY, 3);
        // A running game holds the store: the report must not read around its lock.
        const Report locked = Show(folder.Path());
        EXPECT_EQ(locked.status, 1);
        EXPECT_TRUE(locked.out.empty());
        EXPECT_NE(locked.err.find("another program has it open"), std::string::npos) << locked.err;
    }
    // Overwrites the store only after the block above has closed it, so this failure comes from
    // the contents and not from the lock.
    std::ofstream(folder.Path() / engine::SqliteSettingsStore::FileName, std::ios::trunc)
        << "not a database, but long enough that SQLite reads a header from it............";
    const Report damaged = Show(folder.Path());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(damaged.out.empty());
    EXPECT_NE(damaged.err.find("did not open cleanly"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace tidepool::app

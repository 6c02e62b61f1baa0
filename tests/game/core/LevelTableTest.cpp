// The authored level table and its loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/AssetError.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelData.h"

namespace tidepool::core {
namespace {

// Checks the level table from both sides: the default table is loaded and compared with the
// default order, then small faulty tables are written to a file and must be refused by the same
// loader. An identifier is a capital letter for the mini-game and a small letter for the variant,
// so Ea is variant 0. The loader refuses a table by throwing engine::AssetError, whose text has to
// name the problem and the file.
TEST(LevelTableTest, EveryIdentifierOfTheDefaultOrderHasAnEntryFollowingTheLetterConvention) {
    const std::vector<LevelData> table = LoadLevelTable(DefaultLevelTablePath());
    std::set<LevelIDs> authored;
    for (const LevelData& level : table) {
        authored.insert(level.LevelID);
        const std::string_view name = ToString(level.LevelID);
        EXPECT_EQ(name[0], LevelLetterOf(level.MiniGameType)) << name;
        EXPECT_EQ(level.MiniGameLevel, name[1] - 'a') << name << ": the small letter numbers the variant";
        EXPECT_FALSE(level.levelName.empty());
    }
    std::set<LevelIDs> ordered(GameConfig::LevelOrder().begin(), GameConfig::LevelOrder().end());
    EXPECT_EQ(ordered.size(), 57u);
    for (LevelIDs id : ordered) EXPECT_TRUE(authored.contains(id)) << ToString(id) << " has no entry";
    // With 57 distinct identifiers all found above, a size of exactly 57 also rules out duplicates
    // and entries the order doesn't use.
    EXPECT_EQ(table.size(), 57u);
    // Entry 18 of the order is the fifth variant of CannonShot.
    for (const LevelData& level : table) {
        // 'e' - 'a' is 4, the fifth variant when counting from 0.
        if (level.LevelID == LevelIDs::Pe) {
            EXPECT_EQ(level.MiniGameLevel, 4);
        }
    }
}

TEST(LevelTableTest, LoaderRejectsEntriesThatBreakTheTable) {
    struct Case {
        const char* entries;
        const char* message;
    };
    const Case cases[] = {
        {R"({"levelId": "E1", "miniGameType": "Toma", "miniGameLevel": 0})",
         "levels[0].levelId: not a level identifier"},
        {R"({"levelId": "Ea", "miniGameType": "Tomato", "miniGameLevel": 0})",
         "levels[0].miniGameType: not a mini-game type"},
        {R"({"levelId": "Ea", "miniGameType": "WaterBall", "miniGameLevel": 0})",
         "the capital letter must name the mini-game"},
        {R"({"levelId": "Ea", "miniGameType": "Toma", "miniGameLevel": -1})",
         "levels[0].miniGameLevel: must be 0 or more"},
        {R"({"levelId": "Ea", "miniGameType": "Toma", "miniGameLevel": 0},
            {"levelId": "Ea", "miniGameType": "Toma", "miniGameLevel": 2})",
         "levels[1].levelId: authored twice"},
        {R"({"levelId": "Ea", "miniGameType": "Toma"})", "levels[0].miniGameLevel: missing"},
    };
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tidepool_level_table_test.json";
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the loader opens it. Each case overwrites the one before.
        std::ofstream(file) << R"({"levels": [)" << c.entries << "]}";
        try {
            LoadLevelTable(file);
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.entries;
        } catch (const engine::AssetError& error) {
            // A substring search, because the message also carries the file name.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(file.filename().string()), std::string::npos)
                << "names the file";
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tidepool::core

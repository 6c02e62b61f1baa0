// The game as the executable runs it, headless with the winning bots, on a remote configuration that puts
// a key bubble on Crossy Sharks: three levels collect three keys, the chest room opens, its chests pay and
// the money is banked, all in the level transcript.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/tidepool/TidepoolGame.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::app {
namespace {

std::vector<nlohmann::json> ReadTranscript(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(ChestRoomAutoplay, KeyBubblesOnCrossySharksOpenTheChestRoomAndItsMoneyIsBanked) {
    sdk::testing::TempFolder folder;
    const std::filesystem::path answer = folder.Path() / "remote.json";
    std::ofstream(answer) << R"({"assignmentId": "keys-on-crossy", "settings": {
        "LevelOrder": "\"Aa\",\"Aa\",\"Aa\"", "KeyBubbleGames": "\"A\"", "MoneyBubbleGames": "\"K\""}})";
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.bot = bots::BotMode::Win;
    options.levels = 3;
    options.frames = 60L * 60 * 10;
    options.dataDir = folder.Path() / "data";
    options.remoteConfig = answer.string();
    options.transcript = folder.Path() / "transcript.jsonl";
    std::ostringstream out, err;
    const std::atomic<bool> stop{false};
    ASSERT_EQ(TidepoolGame(options, out, err).Run(stop), 0) << out.str() << err.str();

    const std::vector<nlohmann::json> lines = ReadTranscript(*options.transcript);
    int completed = 0, opened = -1, closed = -1, chests = 0, chestMoney = 0, mostKeys = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& line = lines[i];
        const std::string event = line["event"];
        if (event == "completed") {
            ++completed;
            EXPECT_TRUE(line["success"].get<bool>()) << line.dump();
        }
        if (opened < 0) mostKeys = std::max(mostKeys, line["keys"].get<int>());
        if (event == "chest_room_opened") {
            EXPECT_EQ(opened, -1) << "one opening for three keys";
            opened = static_cast<int>(i);
            EXPECT_EQ(line["keys"], 0) << "spent as the room opened";
        }
        if (event == "chest_opened") {
            EXPECT_GT(opened, -1);
            EXPECT_EQ(closed, -1);
            ++chests;
            chestMoney += line["amount"].get<int>();
        }
        if (event == "chest_room_closed") closed = static_cast<int>(i);
    }
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(mostKeys, 2) << "keys collected one a level before the third opened the room";
    ASSERT_GE(opened, 0) << out.str();
    ASSERT_GT(closed, opened);
    EXPECT_GE(chests, 3) << "every key opened a chest";
    // The mini-game's money waits for the level's end, the chests' is banked as they open.
    EXPECT_EQ(lines[static_cast<size_t>(closed)]["money"].get<int>() -
                  lines[static_cast<size_t>(opened)]["money"].get<int>(),
              chestMoney);
    EXPECT_GT(chestMoney, 0);
}

}  // namespace
}  // namespace tidepool::app

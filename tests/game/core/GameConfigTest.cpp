/*
 * Checks the defaults, setters and reset of the game configuration, and the conversions between
 * level identifiers, their names and their numbers. The two meet in GameTypeOf: the letter it
 * takes from a level decides which bubbles, tutorial hand and description that level gets. The
 * configuration is static and so shared by the tests in one process, which is why those that use
 * it run on a fixture that restores the defaults. The identifier tests only convert values and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/log/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelIDs.h"

namespace tidepool::core {
namespace {

struct GameConfigTest : ::testing::Test {
    // Runs after each test on this fixture, even one that an ASSERT ended early, so no changed
    // list reaches the next test.
    ~GameConfigTest() override { GameConfig::ResetToDefaults(); }
};

TEST_F(GameConfigTest, DefaultLevelOrderIsTheAuthoredEightyOneEntries) {
    const std::vector<LevelIDs>& order = GameConfig::LevelOrder();
    // Stops the test on a wrong size, since the lines below index into the list.
    ASSERT_EQ(order.size(), 81u);
    EXPECT_EQ(order.front(), LevelIDs::Ea);
    EXPECT_EQ(order[17], LevelIDs::Pe);
    EXPECT_EQ(order.back(), LevelIDs::Fa);

    std::map<LevelIDs, int> counts;
    for (const LevelIDs id : order) ++counts[id];
    EXPECT_EQ(counts.size(), 57u);
    // The levels that occur more than once. Their repeats beyond the first add up to 24, and 57
    // distinct levels plus 24 make the 81 entries, so none of these can be missing without a
    // failure.
    const std::map<LevelIDs, int> repeated = {
        {LevelIDs::Ka, 6}, {LevelIDs::Ba, 4}, {LevelIDs::Ra, 4}, {LevelIDs::Ea, 3}, {LevelIDs::Ec, 3},
        {LevelIDs::Ca, 3}, {LevelIDs::Oa, 3}, {LevelIDs::Xa, 3}, {LevelIDs::Aa, 3}, {LevelIDs::Fa, 2}};
    for (const auto& [id, count] : counts) {
        // A level that is not in the table has to occur exactly once.
        const auto it = repeated.find(id);
        EXPECT_EQ(count, it == repeated.end() ? 1 : it->second) << ToString(id);
    }
    // Only game types A to X are played.
    for (const LevelIDs id : order) EXPECT_LT(GameTypeOf(id), "Y") << ToString(id);
}

TEST_F(GameConfigTest, DefaultListsAndValues) {
    // Compared as vectors, so the order of the letters counts too. Both bubble lists start out the
    // same.
    const std::vector<std::string> bubbles = {"K", "J", "T", "M", "I", "H", "G", "B", "C", "D", "R", "F"};
    EXPECT_EQ(GameConfig::GamesHavingMoneyBubble(), bubbles);
    EXPECT_EQ(GameConfig::GamesHavingKeyBubble(), bubbles);
    // Guards the indexing below, which runs from A at 0 to X at 23.
    ASSERT_EQ(GameConfig::GamesHavingTutorialHand().size(), 24u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(GameConfig::GamesHavingTutorialHand()[i], std::string(1, char('A' + i)));

    // The first level, Ea (Toma), carries neither bubble but shows the tutorial hand.
    const std::string first = GameTypeOf(GameConfig::LevelOrder().front());
    EXPECT_EQ(first, "E");
    EXPECT_FALSE(GameConfig::CanGameShowMoneyBubble(first));
    EXPECT_FALSE(GameConfig::CanGameShowKeyBubble(first));
    EXPECT_TRUE(GameConfig::CanGameTutorialHand(first));

    EXPECT_EQ(GameConfig::NormalChestMinScore(), 50);
    EXPECT_EQ(GameConfig::NormalChestMaxScore(), 500);
    EXPECT_EQ(GameConfig::MegaChestMinScore(), 750);
    EXPECT_EQ(GameConfig::MegaChestMaxScore(), 1500);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 3);
    EXPECT_FALSE(GameConfig::IsDescriptionsActive());
    EXPECT_EQ(GameConfig::ShowRateUsAfterLevel(), 8);
    EXPECT_EQ(GameConfig::RateUsShowInEachXCall(), 3);
    EXPECT_EQ(GameConfig::AdShowWithADelayAmount(), 0.f);
}

TEST_F(GameConfigTest, MembershipIsExactAndListsAreReplacedWhole) {
    EXPECT_TRUE(GameConfig::CanGameShowMoneyBubble("K"));
    // Each differs from K in one way: case, a space after or before, a doubled letter, nothing at
    // all. Only the whole string may match.
    for (const char* near : {"k", "K ", " K", "KK", ""})
        EXPECT_FALSE(GameConfig::CanGameShowMoneyBubble(near)) << near;

    // In the money list and not in the key list: a money bubble only.
    const std::vector<std::string> keys = {"J"};
    // K was in the default key list and is gone after this call, so the setter replaces and does
    // not add. The money list keeps its own K.
    GameConfig::SetKeyBubbleGames(keys);
    EXPECT_TRUE(GameConfig::CanGameShowMoneyBubble("K"));
    EXPECT_FALSE(GameConfig::CanGameShowKeyBubble("K"));
    EXPECT_TRUE(GameConfig::CanGameShowKeyBubble("J"));

    // An empty list: no level carries the feature.
    GameConfig::SetTutorialHandGames({});
    EXPECT_FALSE(GameConfig::CanGameTutorialHand("E"));

    // Ba appears twice on purpose: the order must keep duplicates and their places.
    const std::vector<LevelIDs> three = {LevelIDs::Ba, LevelIDs::Aa, LevelIDs::Ba};
    GameConfig::SetLevelOrder(three);
    EXPECT_EQ(GameConfig::LevelOrder(), three);

    // Changed so that the reset has single values to restore as well as lists: 0 goes back to 3
    // and 900 to 500.
    GameConfig::SetWheelTurnCount(0);
    GameConfig::SetNormalChestMaxScore(900);
    GameConfig::ResetToDefaults();
    EXPECT_EQ(GameConfig::LevelOrder().size(), 81u);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 3);
    EXPECT_EQ(GameConfig::NormalChestMaxScore(), 500);
    EXPECT_TRUE(GameConfig::CanGameShowKeyBubble("K"));
}

TEST_F(GameConfigTest, DescriptionsOfEveryPlayedGameTypeAndAnUnknownOne) {
    // A set drops equal texts, so 24 entries for 24 letters means that no two games share a
    // description.
    std::set<std::string> texts;
    for (char letter = 'A'; letter <= 'X'; ++letter) {
        const std::string& text = GameConfig::GetMiniGameDescription(std::string(1, letter));
        EXPECT_FALSE(text.empty()) << letter;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 24u);
    EXPECT_EQ(GameConfig::GetMiniGameDescription("A"), "Swim Across!");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("E"), "Push Everyone to the Sea!");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("M"), "Take Waterdrops to Shower by Digging the Sand.");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("X"), "Hit the Ballons!");

    // Created after the valid lookups, so the two errors counted belong to the two refused
    // letters, one each. The small a shows that case matters.
    engine::LogCapture log;
    EXPECT_EQ(GameConfig::GetMiniGameDescription("Y"), "");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("a"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(LevelIDs, NamesAndValues) {
    // The value is the first letter's index times 100 plus the second's. Ek is 4 * 100 + 10 = 410,
    // Pe is 15 * 100 + 4 = 1504, and Yz is 24 * 100 + 25 = 2425.
    const struct {
        const char* name;
        LevelIDs id;
        int value;
    } cases[] = {{"Aa", LevelIDs::Aa, 0},   {"Az", LevelIDs::Az, 25},   {"Ba", LevelIDs::Ba, 100},
                 {"Ek", LevelIDs::Ek, 410}, {"Pe", LevelIDs::Pe, 1504}, {"Yz", LevelIDs::Yz, 2425}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.id), c.value);
        EXPECT_EQ(ToString(c.id), c.name);
        EXPECT_EQ(ParseLevelID(c.name), c.id);
        EXPECT_EQ(LevelIDFromValue(c.value), c.id);
    }
    EXPECT_EQ(GameTypeOf(LevelIDs::Ea), "E");
    EXPECT_EQ(GameTypeOf(LevelIDs::Yz), "Y");

    // Every identifier: 650 distinct valid values whose names read back to them, in value order.
    const auto all = AllLevelIDs();
    ASSERT_EQ(all.size(), static_cast<size_t>(kLevelIDCount));
    std::set<std::string_view> names;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(IsLevelIDValue(static_cast<int>(all[i])));
        EXPECT_EQ(ParseLevelID(ToString(all[i])), all[i]);
        // Strictly rising values cannot repeat, so this proves both the order and that the values
        // are distinct. The set of names does the same for the names.
        if (i > 0) {
            EXPECT_LT(all[i - 1], all[i]);
        }
        names.insert(ToString(all[i]));
    }
    EXPECT_EQ(names.size(), 650u);
}

TEST(LevelIDs, AnythingButAnExactNameOrValueIsRefused) {
    // Covers wrong lengths, wrong case, characters outside the letter ranges, a number given as
    // text and stray spaces. The last literal is split because a is a hex digit and would
    // otherwise be read as part of the escape before it.
    for (const char* name : {"", "E", "Eaa", "ea", "EA", "aE", "Za", "Y{", "E1", "410", " Ea", "Ea ",
                             "\xC3\x89"
                             "a"})
        EXPECT_FALSE(ParseLevelID(name)) << name;
    // The numbering has gaps: 25 is Az and 100 is Ba, so 26 and 99 name nothing, nor does 126
    // after the 26 levels of B. 2426 is one past the last, Yz.
    for (const int value : {-1, 26, 99, 126, 2426, 2500, 100000}) {
        EXPECT_FALSE(IsLevelIDValue(value)) << value;
        EXPECT_FALSE(LevelIDFromValue(value)) << value;
        // The cast can make an identifier that no level has; both functions must answer it with an
        // empty string.
        EXPECT_EQ(ToString(static_cast<LevelIDs>(value)), "") << value;
        EXPECT_EQ(GameTypeOf(static_cast<LevelIDs>(value)), "") << value;
    }
}

}  // namespace
}  // namespace tidepool::core

// The Clean the Beach bot on the whole start-up scene, playing through the event system only.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bots/Autoplayer.h"
#include "bots/clean_the_beach/CleanTheBeachBot.h"
#include "engine/core/Subscription.h"
#include "game/core/GameDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/bots/BotLevelFlow.h"
#include "tests/game/minigames/clean_the_beach/CleanTheBeachPlay.h"

namespace tidepool::bots {
namespace {

using core::LevelIDs;
using minigames::clean_the_beach::CastleCollider;
using minigames::clean_the_beach::CleanTheBeachMiniGameManager;
using minigames::clean_the_beach::CleanTheBeachTemplate;
using minigames::clean_the_beach::testing::ShippedLayouts;

// Null when no mini-game is running or when the current one is of another type, so callers test it
// before use.
CleanTheBeachMiniGameManager* RunningGame() {
    return dynamic_cast<CleanTheBeachMiniGameManager*>(core::MiniGameSystemManager::CurrentMiniGameManager());
}

// What each level the bot played came to.
struct Played {
    LevelIDs level;
    bool won;
    int money;
};

// Money is summed from the scoring events level by level, then compared with the castle count of
// each layout and with the total in the player's data.
TEST(CleanTheBeachBot, WinningModeCleansEveryAuthoredBeachAndEarnsFiftyACastle) {
    const std::vector<LevelIDs> order{LevelIDs::Sa, LevelIDs::Sb, LevelIDs::Sc};
    // Layout i is later matched with level i, so the two lists must have the same length.
    ASSERT_EQ(ShippedLayouts()->layouts.size(), order.size());
    testing::BotLevelFlow flow(CleanTheBeachTemplate::Registration(), order);
    testing::GameTestWorld& game = flow.game;

    std::vector<Played> played;
    int restartHidden = 0;
    engine::Subscriptions subs;
    int levelMoney = 0;
    subs += core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { levelMoney += amount; });
    // Closes the account of the level just completed and starts the next from 0. Scores must
    // therefore arrive before the completion of the level they belong to.
    subs += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) {
        played.push_back({core::LevelManager::Session().CurrentLevelID(), ok, levelMoney});
        levelMoney = 0;
    });
    const bool done = game.RunUntil(
        [&] {
            auto* panel =
                ui::UIManager::Instance()
                    ? ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel)
                    : nullptr;
            // Counts the checks at which the beach is active but the button is missing. Moments
            // without a running game or a panel are left out, as there is nothing to compare.
            if (RunningGame() && panel && RunningGame()->IsActiveAndEnabled() &&
                !panel->IsRestartButtonShown())
                ++restartHidden;
            return played.size() == order.size();
        },
        180);

    ASSERT_TRUE(done) << "levels completed: " << played.size();
    int banked = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int castles = static_cast<int>(ShippedLayouts()->layouts[i].castles.size());
        EXPECT_EQ(played[i].level, order[i]);
        EXPECT_TRUE(played[i].won) << i;
        EXPECT_EQ(played[i].money, castles * CleanTheBeachMiniGameManager::kScorePerCastle) << "level " << i;
        banked += played[i].money;
    }
    // At fifty a castle this stands for beaches of 3, 4 and 5 castles, so a changed layout shows
    // up here even if the game and the layout still agree.
    EXPECT_EQ(banked, 150 + 200 + 250);
    EXPECT_EQ(core::GameDataManager::Score(), banked) << "every level's money banked";
    EXPECT_EQ(restartHidden, 0) << "the restart button stays while the beach is played";
    EXPECT_EQ(game.ErrorCount(), 0);
}

// Random play must never lower a castle's spray time, never end a level as lost and never bring up
// the second-chance popup, yet must still hit something.
TEST(CleanTheBeachBot, RandomModeSpraysAboutNeverLosingAndTheCastlesOnlyEverLoseHealth) {
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        minigames::clean_the_beach::testing::CleanTheBeachPlay play(2);
        play.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(BotMode::Random, seed);
        // The latest spray time of each castle in the level being watched. Times of earlier levels
        // are moved into total.
        std::map<const CastleCollider*, float> sprayed;
        float total = 0;
        engine::Ref<CleanTheBeachMiniGameManager> watched;
        int presses = 0;
        bool wasDown = false;
        std::vector<bool> completed;
        bool offered = false;
        engine::Subscription completion =
            core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });
        // 2400 frames, which is 40 seconds at 60 frames a second.
        for (int frame = 0; frame < 60 * 40; ++frame) {
            play.Frame();
            offered = offered || ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup;
            CleanTheBeachMiniGameManager* game = RunningGame();
            if (!game || !game->CurrentLevel()) continue;
            if (watched.get() != game) {
                // A lucky win loads the level again.
                for (const auto& [castle, time] : sprayed) total += time;
                // The keys point to castles of the previous level. Left in, they would be added to
                // the total again, and a new castle at a reused address would be compared with an
                // old time.
                sprayed.clear();
                watched = engine::Ref<CleanTheBeachMiniGameManager>(game);
            }
            const bool down = !game->Cannon()->IsNotMoving();
            // Counts only the change from still to moving, so a long press counts once: still,
            // moving, moving, still, moving gives 2.
            presses += down && !wasDown ? 1 : 0;
            wasDown = down;
            for (const auto& castle : game->CurrentLevel()->CastleColliders) {
                // A castle seen for the first time is entered with 0, so its first comparison is
                // against no spray at all.
                float& last = sprayed[castle.get()];
                ASSERT_GE(castle->TimeCounter(), last) << "seed " << seed << ", frame " << frame;
                last = castle->TimeCounter();
                // Death needs more than the kill time: a castle whose counter exactly equals it is
                // still alive.
                ASSERT_EQ(castle->IsDead(), castle->TimeCounter() > castle->KillTime());
            }
        }
        EXPECT_GT(presses, 20) << "seed " << seed;
        EXPECT_FALSE(offered) << "nothing to lose, so no second chance to offer";
        // Passes with no completions too, since random spraying need not finish a level in the
        // time given.
        for (const bool ok : completed) EXPECT_TRUE(ok) << "a level ends only by being won";
        // Adds the level still in progress at the end, which no change of manager has moved into
        // the total.
        for (const auto& [castle, time] : sprayed) total += time;
        EXPECT_GT(total, 0.f) << "some castles were hit, seed " << seed;
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

}  // namespace
}  // namespace tidepool::bots

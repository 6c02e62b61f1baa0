// Pointer storms on the whole game with every built mini-game: at the start of every level, three seconds
// of a few thousand events a second from two more fingers, with presses that never release, releases that
// were never pressed, ids the event system does not track and positions far outside the screen or not
// numbers at all. Then the winning bots play on. The game must get through every level, log nothing about
// the input, and keep in its store exactly the progress it shows.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "app/tidepool/TidepoolGame.h"
#include "bots/Autoplayer.h"
#include "engine/core/Subscription.h"
#include "engine/input/EventSystem.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::app {
namespace {

using tidepool::testing::GameTestWorld;

// Every level of every playable mini-game, in table order.
std::vector<core::LevelIDs> PlayableLevels() {
    std::set<core::MiniGameTypes> playable;
    for (const auto& miniGame : TidepoolGame::PlayableMiniGames()) playable.insert(miniGame.type);
    std::vector<core::LevelIDs> order;
    for (const core::LevelData& level : core::LoadLevelTable(core::DefaultLevelTablePath()))
        if (playable.contains(level.MiniGameType)) order.push_back(level.LevelID);
    return order;
}

// One frame's worth of hostile input, queued for the next input phase.
class PointerStorm {
public:
    static constexpr int kEventsPerFrame = 60;  // 3600 a second at 60 frames a second

    PointerStorm(engine::EventSystem& events, engine::Vector2 screen, std::uint32_t seed)
        : _events(events), _screen(screen), _random(seed) {}

    void Blow() {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            const int id = Id();
            const engine::Vector2 at = Position();
            switch (Pick(4)) {
                case 0:
                    _events.PointerDown(id, at);
                    break;
                case 1:
                    _events.PointerUp(id, at);
                    break;
                case 2:
                    _events.PointerCancel(id);
                    break;
                default:
                    _events.PointerMove(id, at);
                    break;
            }
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

    // Two more fingers mostly (the bots use pointer 0), now and then one the event system cannot track.
    int Id() {
        static constexpr int kOdd[] = {
            -1, 31, 32, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
        return Pick(20) == 0 ? kOdd[Pick(static_cast<int>(std::size(kOdd)))] : 1 + Pick(2);
    }

    engine::Vector2 Position() {
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        constexpr float inf = std::numeric_limits<float>::infinity();
        std::uniform_real_distribution<float> x(0.f, _screen.x), y(0.f, _screen.y);
        switch (Pick(8)) {
            case 0:
                return {-x(_random), y(_random)};
            case 1:
                return {x(_random), _screen.y + 1e7f};
            case 2:
                return {nan, y(_random)};
            case 3:
                return {inf, -inf};
            case 4:
                return {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
            default:
                return {x(_random), y(_random)};
        }
    }

    engine::EventSystem& _events;
    engine::Vector2 _screen;
    std::mt19937 _random;
};

TEST(PointerStorm, TheGameGetsThroughEveryLevelAndStoresTheProgressItShows) {
    GameTestWorld::Options options;
    options.miniGames = TidepoolGame::PlayableMiniGames();
    options.levelOrder = PlayableLevels();
    GameTestWorld game(std::move(options));
    game.World()
        .MainScene()
        .CreateGameObject("Autoplayer")
        .AddComponent<bots::Autoplayer>(bots::BotMode::Win, 3);
    const engine::ScreenInfo& screen = game.World().Screen();
    PointerStorm storm(game.World().System<engine::EventSystem>(),
                       {static_cast<float>(screen.width), static_cast<float>(screen.height)}, 11);

    // A storm at the first load of every level only: one at every restart could keep a level from ever
    // being won, which is no fault of the game.
    constexpr int kStormFrames = 3 * 60;
    int stormLeft = kStormFrames, stormedLevel = core::LevelManager::Session().CurrentLevelIndex();
    int completed = 0;
    std::set<core::MiniGameTypes> played;
    engine::Subscriptions subscriptions;
    subscriptions += core::LevelManager::LevelDataLoaded.Subscribe([&] {
        if (core::LevelManager::Session().CurrentLevelIndex() == stormedLevel) return;
        stormedLevel = core::LevelManager::Session().CurrentLevelIndex();
        stormLeft = kStormFrames;
    });
    subscriptions += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool) {
        ++completed;
        played.insert(core::LevelManager::Session().MiniGameType());
    });

    const int levels = static_cast<int>(core::GameConfig::LevelOrder().size());
    int storms = 0;
    for (int frame = 0; frame < 60 * 60 * 10 && completed < levels; ++frame) {
        if (stormLeft > 0) {
            --stormLeft;
            ++storms;
            storm.Blow();
        }
        game.World().Frame();
    }
    EXPECT_EQ(completed, levels) << "the game stopped getting through its levels";
    EXPECT_EQ(played.size(), TidepoolGame::PlayableMiniGames().size());
    EXPECT_GE(storms, levels * kStormFrames);
    EXPECT_EQ(game.ErrorCount(), 0);
    EXPECT_FALSE(game.Log().Contains(engine::LogLevel::Warning, "EventSystem"));
    game.RunFrames(2);
    EXPECT_EQ(game.Store().GetInt(core::GameData::LEVELKEY), completed);
    EXPECT_EQ(game.Store().GetInt(core::GameData::SCOREKEY), core::GameDataManager::Score());
}

}  // namespace
}  // namespace tidepool::app

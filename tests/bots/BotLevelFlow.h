#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bots/Autoplayer.h"
#include "game/core/LevelManager.h"
#include "game/core/StartupScene.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::testing {

// The start-up scene playing one mini-game's levels in the order given, through the level flow, with a bot
// at the controls from the first frame. The first level starts only when the test runs frames, so a test
// that subscribes right after construction hears every level from its start.
struct BotLevelFlow {
    BotLevelFlow(core::MiniGameTemplateRegistration miniGame, std::vector<core::LevelIDs> order,
                 bots::BotMode mode = bots::BotMode::Win, uint32_t seed = 7)
        : game(Options(std::move(miniGame), std::move(order))) {
        game.World().MainScene().CreateGameObject("Bot").AddComponent<bots::Autoplayer>(mode, seed);
    }

    static GameTestWorld::Options Options(core::MiniGameTemplateRegistration miniGame,
                                          std::vector<core::LevelIDs> order) {
        GameTestWorld::Options options;
        options.miniGames = {std::move(miniGame)};
        options.levelOrder = std::move(order);
        options.completeStartUp = false;
        return options;
    }

    GameTestWorld game;
};

}  // namespace tidepool::testing

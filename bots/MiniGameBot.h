#pragma once

#include "bots/BotMode.h"
#include "bots/BotPointer.h"

namespace tidepool::engine {
class RandomSource;
class World;
}  // namespace tidepool::engine

namespace tidepool::bots {

// What a bot plays with: its world (to look at the game), its finger (the only way it acts) and its own
// random numbers, so that a bot never disturbs the game's.
struct BotContext {
    engine::World& world;
    BotPointer& pointer;
    engine::RandomSource& random;
    BotMode mode;
};

// The autoplayer of one mini-game instance. It may read the mini-game's state to decide what to do, but it
// acts only through pointer events; it never calls the game. Made when its mini-game starts running and
// dropped when the mini-game goes.
class MiniGameBot {
public:
    virtual ~MiniGameBot() = default;
    // Once a frame while the mini-game runs and no popup covers it; the pointer is free to tap.
    virtual void Tick(BotContext& context) = 0;
};

}  // namespace tidepool::bots

/*
 * Maps mini-game types to factories that build their bots. WithAllBots fills the table by hand,
 * and Create looks a type up and runs its factory on the given instance, so the same registry can
 * serve many runs.
 */
#include "bots/BotRegistry.h"

#include "bots/chicken_fight/ChickenFightBot.h"
#include "bots/clean_the_beach/CleanTheBeachBot.h"
#include "bots/crossy_sharks/CrossySharksBot.h"
#include "bots/ring_stack/RingStackBot.h"
#include "bots/hit_the_balloon/HitTheBalloonBot.h"
#include "bots/water_ball/WaterBallBot.h"
#include "bots/sun_bed_sorting/SunBedSortingBot.h"

namespace tidepool::bots {

BotRegistry BotRegistry::WithAllBots() {
    BotRegistry registry;
    registry.Register(core::MiniGameTypes::CrossySharks, CrossySharksBot::Make);
    registry.Register(core::MiniGameTypes::RingStack, RingStackBot::Make);
    registry.Register(core::MiniGameTypes::ChickenFight, ChickenFightBot::Make);
    registry.Register(core::MiniGameTypes::HitTheBalloon, HitTheBalloonBot::Make);
    registry.Register(core::MiniGameTypes::CleanTheBeach, CleanTheBeachBot::Make);
    registry.Register(core::MiniGameTypes::WaterBall, WaterBallBot::Make);
    registry.Register(core::MiniGameTypes::SunBedSorting, SunBedSortingBot::Make);
    return registry;
}

// The factory is taken by value and moved into the map; the index operator overwrites an entry
// that is already there.
void BotRegistry::Register(core::MiniGameTypes type, Factory factory) {
    _factories[type] = std::move(factory);
}

std::unique_ptr<MiniGameBot> BotRegistry::Create(core::MiniGameTypes type,
                                                 core::MiniGameManager& miniGame) const {
    auto it = _factories.find(type);
    // Uses find rather than the index operator, which would insert an empty factory for an unknown
    // type and cannot be used in a const method.
    return it == _factories.end() ? nullptr : it->second(miniGame);
}

}  // namespace tidepool::bots

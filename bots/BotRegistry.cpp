#include "bots/BotRegistry.h"

#include "bots/crossy_sharks/CrossySharksBot.h"

namespace tidepool::bots {

BotRegistry BotRegistry::WithAllBots() {
    BotRegistry registry;
    registry.Register(core::MiniGameTypes::CrossySharks, CrossySharksBot::Make);
    return registry;
}

void BotRegistry::Register(core::MiniGameTypes type, Factory factory) {
    _factories[type] = std::move(factory);
}

std::unique_ptr<MiniGameBot> BotRegistry::Create(core::MiniGameTypes type,
                                                 core::MiniGameManager& miniGame) const {
    auto it = _factories.find(type);
    return it == _factories.end() ? nullptr : it->second(miniGame);
}

}  // namespace tidepool::bots

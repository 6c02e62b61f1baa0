#pragma once

#include <functional>
#include <map>
#include <memory>

#include "bots/MiniGameBot.h"
#include "game/core/MiniGameTypes.h"

namespace tidepool::core {
class MiniGameManager;
}

namespace tidepool::bots {

// Which bot plays which mini-game: one factory per MiniGameTypes value. A mini-game gets its bot by
// registering a factory in WithAllBots(); a mini-game without one is simply not played.
class BotRegistry {
public:
    // Makes the bot for one running instance of its mini-game.
    using Factory = std::function<std::unique_ptr<MiniGameBot>(core::MiniGameManager& miniGame)>;

    // Every bot the game has.
    static BotRegistry WithAllBots();

    // A later registration for the same type replaces the earlier one.
    void Register(core::MiniGameTypes type, Factory factory);
    bool Has(core::MiniGameTypes type) const { return _factories.contains(type); }
    // Null when the type has no bot, or its factory refuses this instance.
    std::unique_ptr<MiniGameBot> Create(core::MiniGameTypes type, core::MiniGameManager& miniGame) const;

private:
    std::map<core::MiniGameTypes, Factory> _factories;
};

}  // namespace tidepool::bots

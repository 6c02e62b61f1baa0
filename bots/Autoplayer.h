#pragma once

#include <memory>
#include <string_view>

#include "bots/BotMode.h"
#include "bots/BotPointer.h"
#include "bots/BotRegistry.h"
#include "bots/MiniGameBot.h"
#include "bots/meta/RewardsBot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::ui {
class UIManager;
}

namespace tidepool::bots {

// Plays the game with a finger: answers what waits for the player (the rewarded-option offer: watch the
// video to win, either button at random otherwise; the rate-us prompt: "not now" to win, either button at
// random otherwise; the level-end popup moves on by itself), plays the chest room and the bubbles
// (RewardsBot) and hands every running mini-game to its bot from the registry. Acts only
// through pointer events into the world's event system. Put it on any object of the running scene.
class Autoplayer final : public engine::Behaviour {
public:
    // The rate-us prompt's buttons, as its layout names them.
    static constexpr std::string_view kNoThanksButton = "Panel/NoThanksButton";
    static constexpr std::string_view kRateButton = "Panel/RateButton";

    Autoplayer(BotMode mode, uint32_t seed, BotRegistry registry = BotRegistry::WithAllBots());

    BotMode Mode() const { return _mode; }
    // The bot of the running mini-game, if it has one.
    MiniGameBot* CurrentBot() const { return _bot.get(); }

protected:
    void Update() override;

private:
    bool AnswerPopups();
    void AnswerRateUs(ui::UIManager& uiManager);
    void AnswerRewardedOption();

    BotMode _mode;
    engine::RandomSource _random;
    BotRegistry _registry;
    std::unique_ptr<BotPointer> _pointer;
    engine::Ref<core::MiniGameManager> _botFor;
    std::unique_ptr<MiniGameBot> _bot;
    // The chest room (which holds the mini-game's bot back while it runs) and the bubbles.
    RewardsBot _rewards;
    // The offer being answered (each opening builds a new variant) and the button chosen for it.
    engine::Ref<engine::Behaviour> _offer;
    bool _watchVideo = true;
    bool _rateUsAnswered = false;
};

}  // namespace tidepool::bots

#pragma once

#include <memory>

#include "bots/MiniGameBot.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::clean_the_beach {
class CastleCollider;
class CleanTheBeachMiniGameManager;
}  // namespace tidepool::minigames::clean_the_beach

namespace tidepool::bots {

// Plays Clean the Beach with one finger. To win it takes the castles in order: it works out the aim that
// points the jet at the castle's middle, presses where the drag to that aim fits on the screen (clear of
// the game panel's buttons), drags there, and holds the spray until the castle crashes; an aim too far for
// one drag takes a second stroke from where the first one left it. In random mode it presses anywhere,
// drags anywhere, holds for a while and lets go.
class CleanTheBeachBot final : public MiniGameBot {
public:
    // Frames the finger takes to drag to its goal.
    static constexpr int kAimFrames = 10;
    // How close the aim must come to the castle's middle before the bot sprays it.
    static constexpr float kAimToleranceDegrees = 1.5f;
    // The part of the screen the finger uses, as fractions of its width and height.
    static constexpr engine::Vector2 kAreaMin{0.08f, 0.1f};
    static constexpr engine::Vector2 kAreaMax{0.92f, 0.65f};
    static constexpr int kRandomMaxHoldFrames = 90;
    static constexpr int kRandomMaxRestFrames = 30;

    explicit CleanTheBeachBot(minigames::clean_the_beach::CleanTheBeachMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

private:
    enum class Phase { Rest, Drag, Hold };

    minigames::clean_the_beach::CastleCollider* NextCastle() const;
    // Where a press would go to the cannon's touch area, or false.
    bool ReachesCannon(BotContext& context, engine::Vector2 at) const;
    void StartWinningStroke(BotContext& context);
    void StartRandomStroke(BotContext& context);
    void Drag(BotContext& context);
    void Hold(BotContext& context);
    engine::Vector2 AreaMin(const BotContext& context) const;
    engine::Vector2 AreaMax(const BotContext& context) const;

    engine::Ref<minigames::clean_the_beach::CleanTheBeachMiniGameManager> _game;
    engine::Ref<minigames::clean_the_beach::CastleCollider> _target;
    Phase _phase = Phase::Rest;
    engine::Vector2 _pressAt{0};
    engine::Vector2 _goal{0};
    int _frames = 0;
    int _holdFrames = 0;
    int _restFrames = 0;
};

}  // namespace tidepool::bots

#pragma once

#include <memory>
#include <optional>

#include "bots/MiniGameBot.h"
#include "bots/PlanFollower.h"
#include "bots/sun_bed_sorting/SunBedSortingSolver.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::sun_bed_sorting {
class ObjectPlace;
class ObjectToSort;
class SunBedSortingController;
class SunBedSortingMiniGameManager;
}  // namespace tidepool::minigames::sun_bed_sorting

namespace tidepool::bots {

// Plays Sun Bed Sorting with one finger: it presses on an item, drags it in a straight line over the place
// it wants, holds until the item has taken that place and lets go, then waits for the item to settle before
// the next move. To win it follows the solver's plan for the beds it sees, planned again whenever the beds
// are not what the plan expected. In random mode it carries random items towards random places, free or
// not, and lets go at random.
class SunBedSortingBot final : public MiniGameBot {
public:
    // Frames the finger takes from the press to the point over the target.
    static constexpr int kCarryFrames = 14;
    // A press that has not picked its item up after this many frames is let go.
    static constexpr int kPickUpFrames = 3;
    // A carry that has not reached its place by then is let go anyway.
    static constexpr int kGiveUpFrames = 120;
    static constexpr int kRandomMaxHoldFrames = 30;

    explicit SunBedSortingBot(minigames::sun_bed_sorting::SunBedSortingMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

    // For tests: the beds as the bot sees them now.
    SunBedSortingPuzzle Look() const;

private:
    enum class Phase { Choose, Carry, Land };

    minigames::sun_bed_sorting::SunBedSortingController* Controller() const;
    minigames::sun_bed_sorting::ObjectPlace* Place(int index) const;
    std::optional<SunBedSortingMove> NextMove(BotContext& context);
    void StartCarry(BotContext& context, SunBedSortingMove move);
    void Carry(BotContext& context);
    bool AnyItemMoving() const;
    engine::Vector2 ScreenOf(engine::Vector3 world) const;

    engine::Ref<minigames::sun_bed_sorting::SunBedSortingMiniGameManager> _game;
    Phase _phase = Phase::Choose;
    engine::Ref<minigames::sun_bed_sorting::ObjectToSort> _item;
    engine::Ref<minigames::sun_bed_sorting::ObjectPlace> _target;
    engine::Vector2 _pressAt{0};
    engine::Vector2 _goal{0};
    int _frames = 0;
    int _holdFrames = 0;
    PlanFollower<SunBedSortingSolver, SunBedSortingPuzzle, SunBedSortingMove> _plan;
};

}  // namespace tidepool::bots

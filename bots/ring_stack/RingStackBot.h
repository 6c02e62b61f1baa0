#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "bots/MiniGameBot.h"
#include "bots/PlanFollower.h"
#include "bots/ring_stack/RingStackSolver.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::ring_stack {
class PolesController;
class RingController;
class RingStackMiniGameManager;
}  // namespace tidepool::minigames::ring_stack

namespace tidepool::bots {

// Plays Ring Stack with one finger: it presses on a pole, drags until the ring hangs over the pole it wants
// (the finger 180 px below that pole's control point, as a person holds it), waits until the ring has
// chosen that pole and lets go, then waits for the landing before the next move. To win it follows the
// shortest solution of the puzzle it sees, planned again whenever the poles are not what the plan expected.
// In random mode it carries random top rings to random poles, allowed or not, and lets go at random; three
// moves in four are the solver's instead, so that it still gets through every level. Moves cannot always be
// undone (a ring leaves a pole it could not go back to), so blind moves can leave the rings where no
// solution is left; the level cannot be lost either, so the bot then taps the restart button, as a person
// would.
class RingStackBot final : public MiniGameBot {
public:
    // Frames the finger takes from the press to the point over the target.
    static constexpr int kCarryFrames = 12;
    // How close the ring must hang over the target's control point before the finger lets go.
    static constexpr float kReleaseDistance = 0.05f;
    // A carry that has not settled by then is let go anyway.
    static constexpr int kGiveUpFrames = 180;
    static constexpr int kRandomMaxHoldFrames = 30;
    // In random mode, the share of moves that are the solver's: a level that cannot be lost must still end,
    // and on the larger puzzles blind moves alone practically never sort the rings.
    static constexpr float kRandomSolvedMoveShare = 0.75f;
    static constexpr std::string_view kRestartButton = "Menu/RestartButton";  // in the game panel

    explicit RingStackBot(minigames::ring_stack::RingStackMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

    // For tests: the puzzle as the bot sees it now.
    RingStackPuzzle Look() const;

private:
    enum class Phase { Choose, Carry, Land };

    std::optional<RingStackMove> NextMove(BotContext& context);
    void StartCarry(BotContext& context, RingStackMove move);
    void Carry(BotContext& context);
    void TapRestart(BotContext& context);
    minigames::ring_stack::PolesController* Pole(int index) const;
    engine::Vector2 ScreenOf(engine::Vector3 world) const;

    engine::Ref<minigames::ring_stack::RingStackMiniGameManager> _game;
    Phase _phase = Phase::Choose;
    bool _deadEnd = false;  // the solver found no way to sort the rings as they are
    RingStackMove _move;
    engine::Ref<minigames::ring_stack::RingController> _ring;
    engine::Vector2 _pressAt{0};
    engine::Vector2 _goal{0};
    int _frames = 0;
    int _holdFrames = 0;
    PlanFollower<RingStackSolver, RingStackPuzzle, RingStackMove> _plan;
};

}  // namespace tidepool::bots

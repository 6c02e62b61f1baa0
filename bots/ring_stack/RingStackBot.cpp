/*
 * Moves rings between poles by dragging them, as a small state machine driven by Tick. Choose
 * reads the level into a puzzle, picks a move and presses on the source pole; Carry drags towards
 * the target and decides when to let go; Land waits for the ring to settle before the next choice.
 * StartCarry stores the move, the ring and both screen points, and the later phases work from
 * these without planning again. A dead end reported by the plan leads to a tap on the restart
 * button.
 */
#include "bots/ring_stack/RingStackBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/ring_stack/PolesController.h"
#include "game/minigames/ring_stack/RingController.h"
#include "game/minigames/ring_stack/RingStackLevelHandler.h"
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"

namespace tidepool::bots {

using minigames::ring_stack::PolesController;
using minigames::ring_stack::RingController;
using minigames::ring_stack::RingStackLevelHandler;
using minigames::ring_stack::RingStackMiniGameManager;

RingStackBot::RingStackBot(RingStackMiniGameManager& game) : _game(game) {}

std::unique_ptr<MiniGameBot> RingStackBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<RingStackMiniGameManager*>(&miniGame);
    return game ? std::make_unique<RingStackBot>(*game) : nullptr;
}

// Null for an index out of range or without a current level, so a move can be checked after the
// level has changed under it.
PolesController* RingStackBot::Pole(int index) const {
    const RingStackMiniGameManager* game = _game.get();
    const RingStackLevelHandler* level = game ? game->CurrentLevel() : nullptr;
    if (!level || index < 0 || index >= static_cast<int>(level->LevelPoles().size())) return nullptr;
    return level->LevelPoles()[static_cast<size_t>(index)].get();
}

engine::Vector2 RingStackBot::ScreenOf(engine::Vector3 world) const {
    const engine::Camera* camera = _game ? _game->MiniGameCamera() : nullptr;
    return camera ? engine::Vector2(camera->WorldToScreenPoint(world)) : engine::Vector2{0};
}

RingStackPuzzle RingStackBot::Look() const {
    RingStackPuzzle puzzle;
    const RingStackMiniGameManager* game = _game.get();
    const RingStackLevelHandler* level = game ? game->CurrentLevel() : nullptr;
    if (!level) return puzzle;
    for (const engine::Ref<PolesController>& poleRef : level->LevelPoles()) {
        const PolesController* pole = poleRef.get();
        // A missing pole still gets an empty entry with capacity 0. Skipping it would shift the
        // later indices, and a move's from and to would no longer match the level's poles.
        auto& rings = puzzle.poles.emplace_back();
        puzzle.capacities.push_back(pole ? pole->MaxCapacity() : 0);
        if (!pole) continue;
        for (int k = 0; k < pole->CurrentCapacity(); ++k)
            if (const RingController* ring = pole->RingAt(k)) rings.push_back(ring->RingColor());
    }
    return puzzle;
}

std::optional<RingStackMove> RingStackBot::NextMove(BotContext& context) {
    const RingStackPuzzle puzzle = Look();
    const int count = static_cast<int>(puzzle.poles.size());
    if (count < 2) return std::nullopt;
    // The remaining share of random turns falls through to the plan, so random play also makes
    // some sensible moves.
    if (context.mode == BotMode::Random && context.random.Value() >= kRandomSolvedMoveShare) {
        std::vector<int> sources;
        for (int i = 0; i < count; ++i)
            if (!puzzle.poles[static_cast<size_t>(i)].empty()) sources.push_back(i);
        if (sources.empty()) return std::nullopt;
        const int from =
            sources[static_cast<size_t>(context.random.Range(0, static_cast<int>(sources.size())))];
        // An offset from 1 to count - 1 cannot lead back to the source: with 4 poles, from 3 and
        // an offset of 2, the target is (3 + 2) % 4 = 1. The target may be full or otherwise
        // unsuitable, as nothing is checked here.
        const int to = (from + context.random.Range(1, count)) % count;
        return RingStackMove{from, to};
    }
    const std::optional<RingStackMove> move = _plan.Next(puzzle);
    _deadEnd = _plan.DeadEnd();
    return move;
}

void RingStackBot::StartCarry(BotContext& context, RingStackMove move) {
    PolesController* from = Pole(move.from);
    PolesController* to = Pole(move.to);
    // Leaving here, or on a refused press below, keeps the phase at Choose, so a move is chosen
    // anew on a later tick.
    if (!from || !to || !from->HandPoint() || !from->TopRing()) return;
    _pressAt = ScreenOf(from->HandPoint()->Position());
    // The ring is carried 180 px above the finger: under the target's control point, the ring hangs on it.
    _goal = ScreenOf(to->ControlTransform().Position()) -
            engine::Vector2{0, PolesController::kFingerOffsetPixels};
    if (!context.pointer.Press(_pressAt)) return;
    _move = move;
    // Taken now, while the ring is still known as the top one of its pole; Carry and Land follow
    // this ring afterwards.
    _ring = from->TopRing();
    _frames = 0;
    _holdFrames = context.mode == BotMode::Random ? context.random.Range(0, kRandomMaxHoldFrames + 1) : 0;
    _phase = Phase::Carry;
}

void RingStackBot::Carry(BotContext& context) {
    // The hold can end without this bot's release. The ring is then on its way somewhere, so Land
    // waits for it.
    if (!context.pointer.IsHolding()) {
        _phase = Phase::Land;
        return;
    }
    ++_frames;
    const float fraction = context.pointer.MoveAlong(_pressAt, _goal, _frames, kCarryFrames);
    // Before the finger has covered the whole path there is no release, unless the frame limit is
    // reached.
    if (fraction < 1.f && _frames < kGiveUpFrames) return;

    // The limit guarantees an end to the drag when the ring does not come to hang where the
    // winning check wants it, or no longer exists.
    bool letGo = _frames >= kGiveUpFrames;
    if (context.mode == BotMode::Random) {
        letGo = letGo || _frames >= kCarryFrames + _holdFrames;
    } else if (const RingController* ring = _ring.get()) {
        const PolesController* to = Pole(_move.to);
        // The finger's arrival is not enough: the ring must be selected, have the wanted pole as
        // its target and be close to the control point. Letting go earlier could drop it while the
        // game still assigns it to another pole.
        letGo = letGo || (to && ring->IsSelected() && ring->TargetPole() == to &&
                          engine::Vec3::Distance(ring->transform().Position(),
                                                 to->ControlTransform().Position()) < kReleaseDistance);
    }
    if (!letGo) return;
    context.pointer.Release();
    _phase = Phase::Land;
}

void RingStackBot::TapRestart(BotContext& context) {
    ui::UIManager* uiManager = ui::UIManager::Instance();
    const ui::GamePanelUI* panel =
        uiManager ? uiManager->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel) : nullptr;
    const engine::Transform* button = panel ? panel->transform().Find(kRestartButton) : nullptr;
    const auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // The flag is cleared just when the pointer takes the tap; a missing panel or button leaves it
    // set.
    if (rect && context.pointer.Tap(*rect)) _deadEnd = false;
}

void RingStackBot::Tick(BotContext& context) {
    RingStackMiniGameManager* game = _game.get();
    if (!game || game->IsLevelCompleted()) {
        // A finger left down would carry over into whatever follows the level. The phase is not
        // reset here: if it was Carry, a later tick finds the pointer no longer holding and goes
        // on through Land.
        if (context.pointer.IsHolding()) context.pointer.Release();
        return;
    }
    switch (_phase) {
        case Phase::Choose:
            // Choosing waits until the game accepts moves and the previous press is over, so that
            // the puzzle is read between moves.
            if (!game->MoveEnabled() || context.pointer.IsPressing()) return;
            if (const std::optional<RingStackMove> move = NextMove(context)) StartCarry(context, *move);
            if (_deadEnd) TapRestart(context);
            return;
        case Phase::Carry:
            Carry(context);
            return;
        case Phase::Land: {
            // The ring is down (on its new pole or back home) once it neither glides nor bounces.
            const RingController* ring = _ring.get();
            // A ring that no longer exists counts as landed; otherwise the bot would stay in this
            // phase for good.
            if (ring && (ring->IsSelected() || ring->IsLanding())) return;
            _phase = Phase::Choose;
            return;
        }
    }
}

}  // namespace tidepool::bots

/*
 * Drives a water cannon with strokes that pass through three phases: Rest looks for a place to
 * press, Drag moves the finger to the goal over a fixed number of frames, and Hold keeps it there
 * until there is a reason to let go. The two modes differ in how a stroke starts and when its hold
 * ends, and share the drag. The pointer holds the real state of the finger, so each Tick first
 * brings the phase back in line with it.
 */
#include "bots/clean_the_beach/CleanTheBeachBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/UIInputEventHandler.h"
#include "game/minigames/clean_the_beach/CastleCollider.h"
#include "game/minigames/clean_the_beach/CleanBeachLevelData.h"
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"

namespace tidepool::bots {

using minigames::clean_the_beach::CastleCollider;
using minigames::clean_the_beach::CleanBeachLevelData;
using minigames::clean_the_beach::CleanBeachPlayerController;
using minigames::clean_the_beach::CleanTheBeachMiniGameManager;
using minigames::water_cannon::WaterCannonController;

namespace {

// The middle of the castle's trigger volume.
engine::Vector3 AimPoint(const CastleCollider& castle) {
    // The box centre is in the castle's local space, hence the transform; without a box the
    // castle's own origin is aimed at.
    const auto* box = castle.GetComponent<engine::BoxCollider>();
    return castle.transform().TransformPoint(box ? box->Center() : engine::Vector3{0});
}

}  // namespace

CleanTheBeachBot::CleanTheBeachBot(CleanTheBeachMiniGameManager& game) : _game(game) {}

std::unique_ptr<MiniGameBot> CleanTheBeachBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<CleanTheBeachMiniGameManager*>(&miniGame);
    return game ? std::make_unique<CleanTheBeachBot>(*game) : nullptr;
}

engine::Vector2 CleanTheBeachBot::AreaMin(const BotContext& context) const {
    const engine::ScreenInfo& screen = context.world.Screen();
    return {kAreaMin.x * static_cast<float>(screen.width), kAreaMin.y * static_cast<float>(screen.height)};
}

engine::Vector2 CleanTheBeachBot::AreaMax(const BotContext& context) const {
    const engine::ScreenInfo& screen = context.world.Screen();
    return {kAreaMax.x * static_cast<float>(screen.width), kAreaMax.y * static_cast<float>(screen.height)};
}

CastleCollider* CleanTheBeachBot::NextCastle() const {
    const CleanTheBeachMiniGameManager* game = _game.get();
    const CleanBeachLevelData* level = game ? game->CurrentLevel() : nullptr;
    if (!level) return nullptr;
    // The first living castle in level order wins, so the choice stays the same from stroke to
    // stroke until that castle is dead.
    for (const engine::Ref<CastleCollider>& castle : level->CastleColliders)
        if (castle && !castle->IsDead()) return castle.get();
    return nullptr;
}

bool CleanTheBeachBot::ReachesCannon(BotContext& context, engine::Vector2 at) const {
    const CleanBeachPlayerController* cannon = _game ? _game->Cannon() : nullptr;
    const core::UIInputEventHandler* input = cannon ? cannon->InputHandler() : nullptr;
    if (!input) return false;
    const engine::RaycastResult hit = context.world.System<engine::EventSystem>().Raycast(at);
    // Stricter than BotPointer::Reaches: the hit must be the input handler's own object, and a
    // child of it does not count.
    return hit.gameObject.get() == &input->gameObject();
}

void CleanTheBeachBot::StartWinningStroke(BotContext& context) {
    CastleCollider* castle = NextCastle();
    const CleanBeachPlayerController* cannon = _game ? _game->Cannon() : nullptr;
    if (!castle || !cannon) return;
    const minigames::water_cannon::AimSettings& aim = cannon->Aim();
    engine::Vector2 wanted = cannon->AnglesTowards(AimPoint(*castle));
    // Limits the aim to the cannon's range, so the drag is not lengthened for angles it cannot
    // take. The horizontal limit is symmetric, the vertical one has separate ends.
    wanted.x = std::clamp(wanted.x, -aim.clampValueX, aim.clampValueX);
    wanted.y = std::clamp(wanted.y, aim.clampValueYMin, aim.clampValueYMax);
    // The drag is worked out as a change from the angles of the last click, which is how a second
    // stroke can continue the first.
    const engine::Vector2 turn = wanted - cannon->LastClickAngles();
    // Dragging right raises the horizontal angle, dragging up lowers the vertical one.
    const engine::Vector2 offset = engine::Vector2{turn.x, -turn.y} *
                                   (WaterCannonController::kDragUnitPixels / aim.distanceToAngleFactor);
    const engine::Vector2 lo = AreaMin(context);
    const engine::Vector2 hi = AreaMax(context);
    // Starting half the offset before the middle centres the drag in the area. On a screen 1000
    // wide the area runs from 80 to 920: an offset of 300 presses at 350 and ends at 650, while an
    // offset of 1000 is clamped to a press at 80 and a goal at 920, leaving the rest to another
    // stroke.
    engine::Vector2 press = glm::clamp((lo + hi) * 0.5f - offset * 0.5f, lo, hi);
    // Something in front of the cannon's touch area there (a reward bubble): any free point will do, and
    // a stroke that falls short is finished by the next.
    if (!ReachesCannon(context, press))
        press = {context.random.Range(lo.x, hi.x), context.random.Range(lo.y, hi.y)};
    // Nothing has been stored yet at this point, so a failed press leaves the phase at Rest and
    // the next frame starts over.
    if (!ReachesCannon(context, press) || !context.pointer.Press(press)) return;
    _target = engine::Ref<CastleCollider>(castle);
    _pressAt = press;
    // Measured from the actual press point, which may be the random one, and clamped so the finger
    // stays inside the area.
    _goal = glm::clamp(press + offset, lo, hi);
    _frames = 0;
    _phase = Phase::Drag;
}

void CleanTheBeachBot::StartRandomStroke(BotContext& context) {
    if (_restFrames > 0) {
        --_restFrames;
        return;
    }
    const engine::Vector2 lo = AreaMin(context);
    const engine::Vector2 hi = AreaMax(context);
    const auto somewhere = [&] {
        return engine::Vector2{context.random.Range(lo.x, hi.x), context.random.Range(lo.y, hi.y)};
    };
    const engine::Vector2 press = somewhere();
    if (!ReachesCannon(context, press) || !context.pointer.Press(press)) return;
    _pressAt = press;
    _goal = somewhere();
    _frames = 0;
    _holdFrames = context.random.Range(0, kRandomMaxHoldFrames + 1);
    // Drawn together with the stroke but counted down only after it, when the phase is back at
    // Rest.
    _restFrames = context.random.Range(0, kRandomMaxRestFrames + 1);
    _phase = Phase::Drag;
}

void CleanTheBeachBot::Drag(BotContext& context) {
    ++_frames;
    const float fraction = context.pointer.MoveAlong(_pressAt, _goal, _frames, kAimFrames);
    // The goal is reached on frame 10 of 10; the frame counter then starts again from zero for the
    // hold.
    if (fraction < 1.f) return;
    _frames = 0;
    _phase = Phase::Hold;
}

void CleanTheBeachBot::Hold(BotContext& context) {
    // Needed each frame even though the finger stays put: without it the pointer's next Tick would
    // release the press and end the spray.
    context.pointer.MoveTo(_goal);
    ++_frames;
    if (context.mode == BotMode::Random) {
        // The counter has already been raised, so a hold of 0 frames lets go on the first Hold
        // frame.
        if (_frames >= _holdFrames) {
            context.pointer.Release();
            _phase = Phase::Rest;
        }
        return;
    }
    const CastleCollider* castle = _target.get();
    const CleanBeachPlayerController* cannon = _game ? _game->Cannon() : nullptr;
    // A castle that is gone or dead ends the stroke, and the next one picks a new target.
    bool letGo = !castle || castle->IsDead() || !cannon;
    if (!letGo) {
        // A stroke the screen cut short lets go, and the next one carries on from the aim it reached.
        const engine::Vector2 wanted = cannon->AnglesTowards(AimPoint(*castle));
        // Compares the cannon's target angles with those the castle needs now: 20 wanted against
        // 18 reached is off by 2 degrees and lets go to aim again, while 19 is within 1.5 and
        // keeps spraying.
        const engine::Vector2 aimed{cannon->TargetValueX(), cannon->TargetValueY()};
        letGo = std::abs(wanted.x - aimed.x) > kAimToleranceDegrees ||
                std::abs(wanted.y - aimed.y) > kAimToleranceDegrees;
    }
    if (!letGo) return;
    context.pointer.Release();
    _phase = Phase::Rest;
}

void CleanTheBeachBot::Tick(BotContext& context) {
    // With no castle left to spray, the finger is lifted here, since no phase will run to do it.
    if (!_game || !NextCastle()) {
        if (context.pointer.IsHolding()) context.pointer.Release();
        _phase = Phase::Rest;
        return;
    }
    // The pointer drops a hold nobody kept, for example while a popup kept this bot from ticking.
    // The stroke is then given up, as its drag could not go on without a press.
    if (_phase != Phase::Rest && !context.pointer.IsHolding()) _phase = Phase::Rest;
    switch (_phase) {
        case Phase::Rest:
            // Some other tap is still down and Press would be refused, so no random numbers or
            // rest frames are spent on this frame.
            if (context.pointer.IsPressing()) return;
            if (context.mode == BotMode::Random) {
                StartRandomStroke(context);
            } else {
                StartWinningStroke(context);
            }
            return;
        case Phase::Drag:
            Drag(context);
            return;
        case Phase::Hold:
            Hold(context);
            return;
    }
}

}  // namespace tidepool::bots

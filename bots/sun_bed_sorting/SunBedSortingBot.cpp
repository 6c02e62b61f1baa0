/*
 * Turns planned or random moves into a press, a drag and a release on the live game, a step per
 * Tick. In Choose, NextMove takes a snapshot of the places with Look and StartCarry presses on the
 * item; Carry then moves the finger on each Tick until it lets go, and Land waits until no item is
 * dragged or dropping. StartCarry stores the points, item, target and counters that Carry works
 * from, so the phase becomes Carry only after a press that succeeded. A missing or won controller
 * ends any hold.
 */
#include "bots/sun_bed_sorting/SunBedSortingBot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/ObjectPlaceControl.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingMiniGameManager.h"

namespace tidepool::bots {

using minigames::sun_bed_sorting::ObjectPlace;
using minigames::sun_bed_sorting::ObjectPlaceControl;
using minigames::sun_bed_sorting::ObjectToSort;
using minigames::sun_bed_sorting::ObjectToSortType;
using minigames::sun_bed_sorting::SunBedSortingController;
using minigames::sun_bed_sorting::SunBedSortingMiniGameManager;

SunBedSortingBot::SunBedSortingBot(SunBedSortingMiniGameManager& game) : _game(game) {}

std::unique_ptr<MiniGameBot> SunBedSortingBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<SunBedSortingMiniGameManager*>(&miniGame);
    return game ? std::make_unique<SunBedSortingBot>(*game) : nullptr;
}

SunBedSortingController* SunBedSortingBot::Controller() const {
    const SunBedSortingMiniGameManager* game = _game.get();
    return game ? game->Controller() : nullptr;
}

// The index is a position in the controller's place list, the same numbering Look gives the
// solver. Null comes back for an index out of range and for an empty reference alike, so callers
// need one check.
ObjectPlace* SunBedSortingBot::Place(int index) const {
    const SunBedSortingController* controller = Controller();
    if (!controller || index < 0 || index >= static_cast<int>(controller->ObjectPlaces().size()))
        return nullptr;
    return controller->ObjectPlaces()[static_cast<size_t>(index)].get();
}

engine::Vector2 SunBedSortingBot::ScreenOf(engine::Vector3 world) const {
    const engine::Camera* camera = _game ? _game->MiniGameCamera() : nullptr;
    return camera ? engine::Vector2(camera->WorldToScreenPoint(world)) : engine::Vector2{0};
}

SunBedSortingPuzzle SunBedSortingBot::Look() const {
    SunBedSortingPuzzle puzzle;
    const SunBedSortingController* controller = Controller();
    // Without a controller the puzzle stays empty, which NextMove turns into no move.
    if (!controller) return puzzle;
    const auto& places = controller->ObjectPlaces();
    for (const engine::Ref<ObjectPlace>& place : places) {
        const ObjectToSort* item = place ? place->objectToSort() : nullptr;
        // One entry goes into each list for every place, even an empty or missing one, so the same
        // index means the same place in both.
        puzzle.places.push_back(item ? item->Type() : ObjectToSortType::Empty);
        puzzle.locked.push_back(item && item->IsPlacedRight());
    }
    for (const engine::Ref<ObjectPlaceControl>& group : controller->Groups()) {
        auto& indexes = puzzle.groups.emplace_back();
        puzzle.done.push_back(group && group->IsDone());
        // A missing group still has its empty list and its done flag by now, which keeps groups
        // and done the same length.
        if (!group) continue;
        for (const engine::Ref<ObjectPlace>& place : group->ObjectsInPlaces()) {
            // The solver knows places by index only, so each one is looked up in the controller's
            // list; a place not found there is left out of the group.
            const auto at = std::find(places.begin(), places.end(), place);
            if (at != places.end()) indexes.push_back(static_cast<int>(at - places.begin()));
        }
    }
    return puzzle;
}

bool SunBedSortingBot::AnyItemMoving() const {
    const SunBedSortingController* controller = Controller();
    if (!controller) return false;
    for (const engine::Ref<ObjectToSort>& item : controller->ObjectToSorts())
        if (item && (item->IsOnDrag() || item->IsDropping())) return true;
    return false;
}

std::optional<SunBedSortingMove> SunBedSortingBot::NextMove(BotContext& context) {
    const SunBedSortingPuzzle puzzle = Look();
    const int count = static_cast<int>(puzzle.places.size());
    if (count < 2) return std::nullopt;
    if (context.mode == BotMode::Random) {
        std::vector<int> movable;
        for (int i = 0; i < count; ++i)
            if (puzzle.places[static_cast<size_t>(i)] != ObjectToSortType::Empty &&
                !puzzle.locked[static_cast<size_t>(i)])
                movable.push_back(i);
        if (movable.empty()) return std::nullopt;
        const int from =
            movable[static_cast<size_t>(context.random.Range(0, static_cast<int>(movable.size())))];
        // The offset runs from 1 to count - 1, so the target is never the item's own place: with 6
        // places, from 4 and offset 3 give 7 % 6 = 1. The check for two places above keeps that
        // range from being empty.
        return SunBedSortingMove{from, (from + context.random.Range(1, count)) % count};
    }
    return _plan.Next(puzzle);
}

void SunBedSortingBot::StartCarry(BotContext& context, SunBedSortingMove move) {
    ObjectPlace* from = Place(move.from);
    ObjectPlace* to = Place(move.to);
    ObjectToSort* item = from ? from->objectToSort() : nullptr;
    // Each early return leaves the phase at Choose, so the next Tick picks a move afresh.
    if (!item || !to || !item->ObjectRenderer() || !to->ObjectPlacePivot()) return;
    _pressAt = ScreenOf(item->ObjectRenderer()->transform().Position());
    // The item slides at its own height, under the finger: over the pivot, it sits on the place.
    _goal = ScreenOf(to->ObjectPlacePivot()->Position());
    if (!context.pointer.Press(_pressAt)) return;
    _item = item;
    _target = to;
    _frames = 0;
    _holdFrames = context.mode == BotMode::Random ? context.random.Range(0, kRandomMaxHoldFrames + 1) : 0;
    _phase = Phase::Carry;
}

void SunBedSortingBot::Carry(BotContext& context) {
    const ObjectToSort* item = _item.get();
    // Either the finger is no longer down or the item is gone. A finger still down must be lifted,
    // since Choose does nothing while the pointer is pressing.
    if (!context.pointer.IsHolding() || !item) {
        if (context.pointer.IsHolding()) context.pointer.Release();
        _phase = Phase::Land;
        return;
    }
    ++_frames;
    // This is tested on every frame from the third on, so an item that stops being dragged halfway
    // also ends the carry.
    if (_frames >= kPickUpFrames && !item->IsOnDrag()) {
        // The press missed the item: let go and look again.
        context.pointer.Release();
        _phase = Phase::Land;
        return;
    }
    const float fraction = context.pointer.MoveAlong(_pressAt, _goal, _frames, kCarryFrames);
    // Before the give-up frame nothing is decided until the finger has covered the whole way.
    if (fraction < 1.f && _frames < kGiveUpFrames) return;

    bool letGo = _frames >= kGiveUpFrames;
    if (context.mode == BotMode::Random) {
        // With a hold of 10 the finger lets go at frame 14 + 10 = 24, wherever the item is then.
        letGo = letGo || _frames >= kCarryFrames + _holdFrames;
    } else {
        // Letting go waits for the item itself to report the wanted place, not just for the finger
        // to arrive; if it never does, the give-up frame ends the wait.
        letGo = letGo || item->TriggeredObjectPlace() == _target.get();
    }
    if (!letGo) return;
    context.pointer.Release();
    _phase = Phase::Land;
}

void SunBedSortingBot::Tick(BotContext& context) {
    const SunBedSortingController* controller = Controller();
    if (!controller || controller->IsWon()) {
        if (context.pointer.IsHolding()) context.pointer.Release();
        return;
    }
    switch (_phase) {
        case Phase::Choose:
            // A snapshot taken while an item is still moving could show a layout that is about to
            // change, so choosing waits until everything rests.
            if (context.pointer.IsPressing() || AnyItemMoving()) return;
            if (const std::optional<SunBedSortingMove> move = NextMove(context)) StartCarry(context, *move);
            return;
        case Phase::Carry:
            Carry(context);
            return;
        case Phase::Land:
            if (!AnyItemMoving()) _phase = Phase::Choose;
            return;
    }
}

}  // namespace tidepool::bots

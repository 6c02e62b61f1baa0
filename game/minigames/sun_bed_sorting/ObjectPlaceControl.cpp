/*
 * Decides when a group of places holds a complete set of one type, marks its items as placed right
 * and pays the score. The check runs whenever the controller raises ControlPlacements, to which
 * the group subscribes on enabling. The marks on the items are the only record that the group is
 * done.
 */
#include "game/minigames/sun_bed_sorting/ObjectPlaceControl.h"

#include <optional>

#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingLevel.h"

namespace tidepool::minigames::sun_bed_sorting {

ObjectPlaceControl::ObjectPlaceControl(SunBedSortingController& controller, std::vector<ObjectPlace*> places)
    : _controller(&controller) {
    for (ObjectPlace* place : places) objectsInPlaces.emplace_back(place);
}

void ObjectPlaceControl::OnEnable() {
    // Re-enabling replaces the subscription, so a group never checks itself twice in one level check.
    if (SunBedSortingController* controller = _controller.get())
        _controlPlacements = controller->ControlPlacements.Subscribe([this] { Control(); });
}

// One marked item is enough, because Control marks all items of the group in one go.
bool ObjectPlaceControl::IsDone() const {
    for (const engine::Ref<ObjectPlace>& place : objectsInPlaces)
        if (const ObjectToSort* item = place ? place->objectToSort() : nullptr; item && item->IsPlacedRight())
            return true;
    return false;
}

void ObjectPlaceControl::Control() {
    // A group is done only once, so it pays only once.
    if (IsDone()) return;
    // The first occupied place sets the type the others are compared with; empty places are
    // skipped.
    std::optional<ObjectToSortType> groupColor;
    int sameColor = 0;
    bool otherColor = false;
    for (const engine::Ref<ObjectPlace>& place : objectsInPlaces) {
        const ObjectToSort* item = place ? place->objectToSort() : nullptr;
        if (!item) continue;
        if (!groupColor) groupColor = item->Type();
        if (item->Type() == *groupColor) {
            ++sameColor;
        } else {
            otherColor = true;
        }
    }
    // Items of types A, A, B count two of A and set otherColor, so the group is refused; so is a
    // group with too few items.
    if (sameColor != kItemsPerGroup || otherColor) return;
    // The items are marked before the score is paid, so a check started from within GetScore would
    // find the group done and not pay again.
    for (const engine::Ref<ObjectPlace>& place : objectsInPlaces)
        if (ObjectToSort* item = place ? place->objectToSort() : nullptr) item->SetPlacedRight();
    if (SunBedSortingController* controller = _controller.get())
        controller->GetScore(SunBedSortingController::kScorePerGroup);
}

}  // namespace tidepool::minigames::sun_bed_sorting

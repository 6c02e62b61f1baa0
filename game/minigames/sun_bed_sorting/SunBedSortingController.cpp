/*
 * Builds a level from the wired scene and decides when it is won. SetUp hands over the scene's
 * parts and has to run before Init, which creates the items and makes the first check. After that
 * each drop calls ControlLevel: the groups mark their items, the marks are read, and the ghosts
 * are brought in line with the places. Once no item is left unmarked, Win starts the delayed
 * finish through the manager on the same object.
 */
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/ObjectPlaceControl.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingMiniGameManager.h"

namespace tidepool::minigames::sun_bed_sorting {

// Empty would fall to red as well; Init leaves empty places out before it asks.
const engine::Material& SunBedSortingController::Materials::Of(ObjectToSortType type) const {
    switch (type) {
        case ObjectToSortType::Blue:
            return blueMat;
        case ObjectToSortType::Green:
            return greenMat;
        default:
            return redMat;
    }
}

void SunBedSortingController::SetUp(Parts parts) {
    miniGameCamera = parts.miniGameCamera;
    miniGameCanvas = parts.miniGameCanvas;
    objectPlaces.clear();
    for (ObjectPlace* place : parts.objectPlaces) objectPlaces.emplace_back(place);
    _groups.clear();
    for (ObjectPlaceControl* group : parts.groups) _groups.emplace_back(group);
    levels = std::move(parts.levels);
    objectToSortsParent = parts.objectToSortsParent;
    objectToSortRotation = parts.objectToSortRotation;
    objectToSortPrefab = std::move(parts.objectToSortPrefab);
    _materials = std::move(parts.materials);
}

void SunBedSortingController::Init(int levelIndex) {
    const int count = static_cast<int>(levels.size());
    engine::Transform* parent = objectToSortsParent.get();
    if (count == 0 || !parent || !objectToSortPrefab) {
        engine::Log::Error("Sun Bed Sorting: the template has no levels or no item template");
        return;
    }
    // The inner remainder can be negative in C++, so count is added and the remainder taken again:
    // with three levels, index 4 plays level 1 and index -1 plays level 2.
    _playedLevel = ((levelIndex % count) + count) % count;
    if (_playedLevel != levelIndex)
        engine::Log::Warning("Sun Bed Sorting: no level " + std::to_string(levelIndex) + ", playing level " +
                             std::to_string(_playedLevel));
    const SunBedSortingLevel& level = levels[static_cast<size_t>(_playedLevel)];
    const engine::Quaternion rotation =
        objectToSortRotation ? objectToSortRotation->Rotation() : engine::kIdentityRotation;
    // The shorter of the two lists sets the bound, so neither is read past its end.
    const size_t places = std::min(objectPlaces.size(), level.levelObjects.size());
    for (size_t i = 0; i < places; ++i) {
        ObjectPlace* place = objectPlaces[i].get();
        const ObjectToSortType type = level.levelObjects[i];
        if (!place) continue;
        if (type == ObjectToSortType::Empty) {
            place->ShowGhost(true);
            continue;
        }
        ObjectToSort& item = objectToSortPrefab(gameObject().scene(), *parent, *this);
        if (engine::Transform* pivot = place->ObjectPlacePivot())
            item.transform().SetPosition(pivot->Position());
        item.transform().SetRotation(rotation);
        // Links item and place, which the check at the end needs to hide the ghost of an occupied
        // place.
        item.Init(type, _materials.Of(type), *place);
        objectToSorts.emplace_back(item);
    }
    ControlLevel();
}

void SunBedSortingController::ControlLevel() {
    controlLevelFinished = false;
    // The groups come first: they mark the items of a done group as placed right, and the loop
    // below reads those marks.
    ControlPlacements.Raise();
    bool allRight = true;
    for (const engine::Ref<ObjectToSort>& item : objectToSorts)
        if (item && !item->IsPlacedRight()) allRight = false;
    for (const engine::Ref<ObjectPlace>& place : objectPlaces)
        if (place) place->ShowGhost(place->objectToSort() == nullptr);
    controlLevelFinished = true;
    if (allRight) Win();
}

void SunBedSortingController::Win() {
    // After a win a further check would find all items right again; the flag keeps the finish to
    // one.
    if (_won) return;
    _won = true;
    StartRoutine([this]() -> engine::Routine {
        core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
        co_await engine::Seconds(kWinFinishDelay);
        if (auto* manager = GetComponent<SunBedSortingMiniGameManager>()) manager->FinishGame(true);
    });
}

// Does nothing when no manager sits on this object.
void SunBedSortingController::GetScore(int score) {
    if (auto* manager = GetComponent<SunBedSortingMiniGameManager>()) manager->GainLevelScore(score);
}

}  // namespace tidepool::minigames::sun_bed_sorting

/*
 * Keeps the record of which item holds a place and switches the place's ghost; the two are
 * independent, so callers must update both.
 */
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"

#include "engine/core/GameObject.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"

namespace tidepool::minigames::sun_bed_sorting {

ObjectPlace::ObjectPlace(engine::Transform& pivot, engine::MeshRenderer& ghost)
    : objectPlacePivot(&pivot), ghostObject(&ghost) {}

// Overwrites the previous item without telling it; null frees the place.
void ObjectPlace::SetObjectToSort(ObjectToSort* item) {
    _objectToSort = engine::Ref<ObjectToSort>(item);
}

void ObjectPlace::ShowGhost(bool shown) {
    if (engine::MeshRenderer* ghost = ghostObject.get()) ghost->gameObject().SetActive(shown);
}

// Reads the ghost object's own active flag, and is false when there is no ghost.
bool ObjectPlace::IsGhostShown() const {
    const engine::MeshRenderer* ghost = ghostObject.get();
    return ghost && ghost->gameObject().ActiveSelf();
}

void ObjectPlace::SetGhostMaterial(const engine::Material& material) {
    if (engine::MeshRenderer* ghost = ghostObject.get()) ghost->SetMaterial(material);
}

}  // namespace tidepool::minigames::sun_bed_sorting

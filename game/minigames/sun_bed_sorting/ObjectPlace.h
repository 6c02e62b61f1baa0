#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace tidepool::engine {
class Transform;
}

namespace tidepool::minigames::sun_bed_sorting {

class ObjectToSort;

// One place on a sun bed: the point an item rests on, the item occupying or reserving it, and the ghost
// outline shown while it is free. Its object carries the trigger that dragged items find it by.
class ObjectPlace final : public engine::Behaviour {
public:
    ObjectPlace(engine::Transform& pivot, engine::MeshRenderer& ghost);

    engine::Transform* ObjectPlacePivot() const { return objectPlacePivot.get(); }
    // The item resting here or reserving the place while it is dragged; none when the place is free.
    ObjectToSort* objectToSort() const { return _objectToSort.get(); }
    void SetObjectToSort(ObjectToSort* item);

    void ShowGhost(bool shown);
    bool IsGhostShown() const;
    void SetGhostMaterial(const engine::Material& material);
    engine::MeshRenderer* GhostObject() const { return ghostObject.get(); }

private:
    engine::Ref<engine::Transform> objectPlacePivot;
    engine::Ref<ObjectToSort> _objectToSort;
    engine::Ref<engine::MeshRenderer> ghostObject;
};

}  // namespace tidepool::minigames::sun_bed_sorting

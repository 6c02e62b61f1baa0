#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace tidepool::minigames::sun_bed_sorting {

class ObjectPlace;
class SunBedSortingController;

// One group of places (a sun bed). At every level check it looks at its items: three of one colour and no
// other colour make it done, once and for good; its items are then placed right and it pays its score.
class ObjectPlaceControl final : public engine::Behaviour {
public:
    ObjectPlaceControl(SunBedSortingController& controller, std::vector<ObjectPlace*> places);

    // The group's part of a level check.
    void Control();

    const std::vector<engine::Ref<ObjectPlace>>& ObjectsInPlaces() const { return objectsInPlaces; }
    // Done: its items are placed right.
    bool IsDone() const;

protected:
    // Listens to the level checks from its enabling until it is destroyed.
    void OnEnable() override;

private:
    engine::Ref<SunBedSortingController> _controller;
    std::vector<engine::Ref<ObjectPlace>> objectsInPlaces;
    engine::Subscription _controlPlacements;
};

}  // namespace tidepool::minigames::sun_bed_sorting

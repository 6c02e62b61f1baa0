#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace tidepool::engine {

// Raises onClick when a pointer goes down and comes up on it (the event system decides what a click is) while
// it is active, enabled and interactable. Its hit area is the raycast-target graphic on its object or below.
class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace tidepool::engine

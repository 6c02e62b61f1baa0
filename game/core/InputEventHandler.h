#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"

namespace tidepool::core {

// Relays the pointer presses, drags and releases the event system sends to its object (a collider seen
// through a camera, or a UI graphic) to whoever listens. A disabled handler hears nothing.
class InputEventHandler final : public engine::Behaviour,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
public:
    engine::Event<engine::PointerEventData&> PointerDowned;
    engine::Event<engine::PointerEventData&> PointerDragged;
    engine::Event<engine::PointerEventData&> PointerUpped;

    void OnPointerDown(engine::PointerEventData& eventData) override { PointerDowned.Raise(eventData); }
    void OnDrag(engine::PointerEventData& eventData) override { PointerDragged.Raise(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { PointerUpped.Raise(eventData); }
};

}  // namespace tidepool::core

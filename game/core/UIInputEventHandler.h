#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Types.h"

namespace tidepool::core {

// The pointer relay for UI code that only needs where the pointer is: each event carries the screen
// position as (x, y, 0).
class UIInputEventHandler final : public engine::Behaviour,
                                  public engine::IPointerDownHandler,
                                  public engine::IDragHandler,
                                  public engine::IPointerUpHandler {
public:
    engine::Event<engine::Vector3> PointerDowned;
    engine::Event<engine::Vector3> PointerDragged;
    engine::Event<engine::Vector3> PointerUpped;

    void OnPointerDown(engine::PointerEventData& eventData) override { PointerDowned.Raise(At(eventData)); }
    void OnDrag(engine::PointerEventData& eventData) override { PointerDragged.Raise(At(eventData)); }
    void OnPointerUp(engine::PointerEventData& eventData) override { PointerUpped.Raise(At(eventData)); }

private:
    static engine::Vector3 At(const engine::PointerEventData& eventData) {
        return {eventData.position.x, eventData.position.y, 0.f};
    }
};

}  // namespace tidepool::core

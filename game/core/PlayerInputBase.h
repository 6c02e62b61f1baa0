#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Types.h"
#include "game/core/InputEventHandler.h"

namespace tidepool::core {

// The base of the game's input controllers: takes the InputEventHandler on its own object when created and
// hears its presses, drags and releases from its start on. Deactivating the controller disables the
// handler, so it hears nothing until activated again.
class PlayerInputBase : public engine::Behaviour {
public:
    virtual void ActivateController();
    virtual void DeactivateController();

protected:
    void Awake() override;
    void Start() override;

    virtual void OnObjectDragged(engine::PointerEventData& pointerEventData) = 0;
    virtual void OnObjectSelected(engine::PointerEventData& pointerEventData) = 0;
    virtual void OnObjectReleased(engine::PointerEventData& pointerEventData) = 0;
    virtual void InitOnActivate() = 0;

    InputEventHandler* inputEventHandler() const { return _inputEventHandler.get(); }

    // For subclasses that move what they control.
    engine::Vector3 velocity{0};

private:
    engine::Ref<InputEventHandler> _inputEventHandler;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::core

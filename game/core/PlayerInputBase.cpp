/*
 * Routes pointer events from the handler on the same object to the three hooks a subclass
 * implements. Awake must find the handler before Start subscribes to it; activation then switches
 * the handler on or off and leaves the subscriptions in place.
 */
#include "game/core/PlayerInputBase.h"

#include "engine/core/GameObject.h"

namespace tidepool::core {

void PlayerInputBase::Awake() {
    _inputEventHandler = engine::Ref<InputEventHandler>(GetComponent<InputEventHandler>());
}

void PlayerInputBase::Start() {
    InputEventHandler* handler = _inputEventHandler.get();
    // With no handler nothing is subscribed and the hooks are not called.
    if (!handler) return;
    _subscriptions +=
        handler->PointerDowned.Subscribe([this](engine::PointerEventData& e) { OnObjectSelected(e); });
    _subscriptions +=
        handler->PointerDragged.Subscribe([this](engine::PointerEventData& e) { OnObjectDragged(e); });
    _subscriptions +=
        handler->PointerUpped.Subscribe([this](engine::PointerEventData& e) { OnObjectReleased(e); });
}

void PlayerInputBase::ActivateController() {
    if (InputEventHandler* handler = _inputEventHandler.get()) handler->SetEnabled(true);
    // Runs after the handler is enabled, and also when there is none.
    InitOnActivate();
}

void PlayerInputBase::DeactivateController() {
    if (InputEventHandler* handler = _inputEventHandler.get()) handler->SetEnabled(false);
}

}  // namespace tidepool::core

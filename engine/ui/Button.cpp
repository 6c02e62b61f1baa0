/*
 * Forwards clicks to onClick unless the button is disabled or inert.
 */
#include "engine/ui/Button.h"

namespace tidepool::engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

}  // namespace tidepool::engine

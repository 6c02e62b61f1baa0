/*
 * Derives a control's interactability and visual state on demand from its switch, the canvas
 * groups above it and two pointer counts. The pointer handlers only adjust the counts;
 * CurrentState reads them, and disabling zeroes them.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tidepool::engine {

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // The walk starts at the control's own object, so a group beside it counts as well, and goes
    // up to the root.
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (const auto& component : t->gameObject().Components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group && group->IsActiveAndEnabled() && !group->Interactable())
                return false;
    return true;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Tested before Highlighted, which would otherwise hide it, as both need a pointer inside.
    if (_pointersDown > 0 && _pointersInside > 0) return State::Pressed;
    if (_pointersInside > 0) return State::Highlighted;
    return State::Normal;
}

// The counts are clamped: a pointer that entered before the control was disabled may still leave afterwards.
void Selectable::OnPointerDown(PointerEventData&) {
    ++_pointersDown;
}
void Selectable::OnPointerUp(PointerEventData&) {
    _pointersDown = std::max(_pointersDown - 1, 0);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    ++_pointersInside;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointersInside = std::max(_pointersInside - 1, 0);
}

void Selectable::OnDisable() {
    _pointersDown = 0;
    _pointersInside = 0;
}

}  // namespace tidepool::engine

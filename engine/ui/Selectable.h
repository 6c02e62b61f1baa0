#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/PointerEvents.h"

namespace tidepool::engine {

// The base of the controls a pointer works (Button, Slider): the interactable switch and the visual state the
// renderer shows. A control is interactable when its own switch is on and no enabled canvas group above it
// says otherwise. Several pointers may be on one control at once; disabling the control forgets them all.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const;
    // Disabled when not interactable; Pressed while a pointer that went down on it is over it; Highlighted
    // while a pointer is over it; otherwise Normal.
    State CurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    void OnDisable() override;

private:
    int _pointersDown = 0;
    int _pointersInside = 0;
    bool _interactable = true;
};

}  // namespace tidepool::engine

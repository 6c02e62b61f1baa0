#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tidepool::engine {

// A value between minValue and maxValue set by pressing or dragging along the slider's own rect: the point's
// position along the direction gives the normalised value. Dragging follows from the first move (no drag
// threshold). onValueChanged is raised whenever the value actually changes, by the pointer or by SetValue;
// SetValueWithoutNotify changes it silently. Optional fill and handle rects are kept anchored to the value,
// as the mainstream engine's slider does.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Changing the range re-clamps the value (and notifies if it moved).
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    float Value() const { return _value; }
    // Clamped to the range and rounded when whole numbers are on; NaN is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // The fill is stretched from the start to the value, the handle anchored at the value (both in their
    // parent's rect). Null clears.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    bool MayDrag() const { return IsActiveAndEnabled() && IsInteractable(); }
    void UpdateDrag(Vector2 screenPosition);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

}  // namespace tidepool::engine

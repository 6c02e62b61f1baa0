/*
 * Turns pointer positions into a stored value, and that value into the anchors of the fill and the
 * handle. A press or drag passes through UpdateDrag to SetNormalizedValue and on to Set, which
 * clamps, stores, redraws and only then notifies. The range and rounding setters send the current
 * value through Set again, so it follows the new rules.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

int Slider::Axis() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

float Slider::Clamp(float value) const {
    // std::clamp needs its lower bound first; ordering the ends here lets a range with minimum
    // above maximum work.
    value = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    // Halves round to the even neighbour, as the engine's rounding does.
    return _wholeNumbers ? std::nearbyint(value) : value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    value = Clamp(value);
    // An unchanged value stops here, so a listener that sets the same value again does not start
    // an endless round of notifications.
    if (value == _value) return;
    _value = value;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(_value);
}

void Slider::SetMinValue(float minValue) {
    if (std::isnan(minValue)) return;
    _minValue = minValue;
    Set(_value, true);
    // Set returns early if the value still fits, yet its position has moved: 5 in 0..10 sits at
    // 0.5, but at 0 once the minimum is 5.
    UpdateVisuals();
}

void Slider::SetMaxValue(float maxValue) {
    if (std::isnan(maxValue)) return;
    _maxValue = maxValue;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (_minValue == _maxValue) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) {
    if (!std::isnan(normalized)) SetValue(Mathf::Lerp(_minValue, _maxValue, normalized));
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float at = Reversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (RectTransform* fill = _fill.get()) {
        // Only one edge follows the value: at 0.25, LeftToRight puts the far edge at 0.25, while
        // RightToLeft puts the near edge at 0.75.
        Vector2 min{0}, max{1};
        (Reversed() ? min : max)[axis] = at;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handle.get()) {
        Vector2 min{0}, max{1};
        min[axis] = max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(Vector2 screenPosition) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const std::optional<Vector2> local = rect->ScreenToLocalPoint(screenPosition);
    const Rect bounds = rect->LocalRect();
    const int axis = Axis();
    const float length = axis == 0 ? bounds.width : bounds.height;
    // The negated comparison refuses a NaN length as well as zero, before the division below.
    if (!local || !(std::abs(length) > 0)) return;
    const float start = axis == 0 ? bounds.x : bounds.y;
    // With a start of -50 and a length of 200, a local coordinate of 0 gives 0.25, or 0.75 when
    // reversed.
    const float along = Mathf::Clamp01(((*local)[axis] - start) / length);
    SetNormalizedValue(Reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (MayDrag()) UpdateDrag(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (MayDrag()) UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace tidepool::engine

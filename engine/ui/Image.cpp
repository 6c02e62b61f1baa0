/*
 * Clamps the fill amount and works out which strip of the rect a horizontal or vertical fill
 * shows.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::engine {

void Image::SetFillAmount(float amount) {
    if (!std::isnan(amount)) _fillAmount = Mathf::Clamp01(amount);
}

Rect Image::VisibleLocalRect() const {
    const RectTransform* rectTransform = GetComponent<RectTransform>();
    Rect rect = rectTransform ? rectTransform->LocalRect() : Rect{};
    if (_type != Type::Filled || _fillMethod == FillMethod::Radial360) return rect;
    // Any origin but 1 fills from the left or bottom.
    const bool fromFarEnd = _fillOrigin == 1;  // right or top
    if (_fillMethod == FillMethod::Horizontal) {
        const float width = rect.width * _fillAmount;
        // Moves the start so the far edge stays put: x -100, width 200 and fill 0.25 give width 50
        // from x 50.
        if (fromFarEnd) rect.x += rect.width - width;
        rect.width = width;
    } else {
        const float height = rect.height * _fillAmount;
        if (fromFarEnd) rect.y += rect.height - height;
        rect.height = height;
    }
    return rect;
}

}  // namespace tidepool::engine

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace tidepool::ui {

// A world-space imitation of a screen rect: an object laid out on the bubble stage's visible rectangle by
// anchor (0..1 across the rectangle, (0, 0) its bottom-left corner), pivot and a rect in world units whose
// x and y offset it and whose size moves it by its pivot. Its depth is left where it is.
class Rect3DOverlayUIElement : public engine::Behaviour {
public:
    static constexpr engine::Vector2 HalfVector{0.5f, 0.5f};

    engine::Rect RectTransform{0, 0, 1, 1};
    engine::Vector2 Anchor{0.5f, 0.5f};
    engine::Vector2 Pivot{0.5f, 0.5f};

    void UpdatePositionInWorldRect(engine::Vector3 topLeftCorner, engine::Vector3 bottomRightCorner);
};

}  // namespace tidepool::ui

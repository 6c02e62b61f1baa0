#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// Something a canvas draws in its object's RectTransform: the base of Image, RawImage and Text. A graphic
// that is a raycast target stops the pointer (the topmost one under it is hit); a disabled graphic is neither
// drawn nor hit. A graphic needs a RectTransform on its object; without one it is ignored.
class Graphic : public Behaviour {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    Color _color = Color::White();
    bool _raycastTarget;
};

}  // namespace tidepool::engine

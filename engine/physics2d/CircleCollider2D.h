#pragma once

#include "engine/physics2d/Collider2D.h"

namespace tidepool::engine {

// A circle around the offset. Under a non-uniform scale it stays a circle, scaled by the larger axis.
class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(Collider2DShapes& shapes) override;

private:
    float _radius = 0.5f;
};

}  // namespace tidepool::engine

#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace tidepool::engine {

// An open polyline that collides on both sides, one Box2D edge per segment. A box sliding over a joint
// may catch on it; ChainCollider2D is smooth across joints but one-sided.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShapes(Collider2DShapes& shapes) override;

private:
    std::vector<Vector2> _points{Vector2{-0.5f, 0}, Vector2{0.5f, 0}};
};

}  // namespace tidepool::engine

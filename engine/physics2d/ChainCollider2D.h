#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace tidepool::engine {

// A Box2D chain: a polyline, open or closed into a loop, smooth across its joints and one-sided. It blocks
// bodies on the right of its direction of travel (the left side lets them through), so a counter-clockwise
// loop is solid from outside and a clockwise loop is a container that keeps bodies in.
class ChainCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    bool IsLoop() const { return _loop; }
    void SetLoop(bool loop);

protected:
    void BuildShapes(Collider2DShapes& shapes) override;

private:
    std::vector<Vector2> _points;
    bool _loop = false;
};

}  // namespace tidepool::engine

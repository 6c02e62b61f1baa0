#pragma once

#include "engine/physics2d/Collider2D.h"

namespace tidepool::engine {

// A rectangle of the given size centred on the offset.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(Collider2DShapes& shapes) override;

private:
    Vector2 _size{1, 1};
};

}  // namespace tidepool::engine

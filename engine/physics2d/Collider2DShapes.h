#pragma once

#include <span>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/math/Types.h"
#include "engine/physics2d/Affine2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace tidepool::engine {

class Collider2D;

// What a collider uses to describe its shapes. Points are in the collider's shape space; they are mapped
// into the body's space (transform scale and the offset included) and checked against Box2D's limits:
// points closer than its welding distance merge, and a shape that degenerates is left out rather than
// handed to Box2D. Each call returns the fixture made, or null when nothing was left.
class Collider2DShapes {
public:
    b2Fixture* Circle(Vector2 center, float radius);
    // A convex polygon of at most 8 corners (Box2D's limit); the convex hull of the points is used.
    b2Fixture* Convex(std::span<const Vector2> points);
    // A line that collides on both sides.
    b2Fixture* Segment(Vector2 a, Vector2 b);
    // A closed one-sided chain: it blocks bodies on the right of its direction of travel, so a
    // counter-clockwise loop is solid and a clockwise one is a container.
    b2Fixture* Loop(std::span<const Vector2> points);
    // An open one-sided chain, blocking on the right of its direction like Loop.
    b2Fixture* Chain(std::span<const Vector2> points);

private:
    friend class PhysicsWorld2D;

    Collider2DShapes(Collider2D& collider, b2Body& body, const Affine2D& shapeToBody,
                     std::vector<b2Vec2>& scratch)
        : _collider(collider), _body(body), _shapeToBody(shapeToBody), _points(scratch) {}

    // Maps and welds the points into _points; keeps "right of travel" on the same side under a mirroring
    // scale.
    void MapPoints(std::span<const Vector2> points, bool closed);
    b2Fixture* Add(const b2Shape& shape);

    Collider2D& _collider;
    b2Body& _body;
    Affine2D _shapeToBody;
    std::vector<b2Vec2>& _points;
};

}  // namespace tidepool::engine

#include "engine/physics2d/Collider2DShapes.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ConvexHull.h"

namespace tidepool::engine {

namespace {

// Box2D asserts on chain links shorter than its linear slop and merges polygon corners closer than half of
// it; a small margin keeps float noise from either side of those lines.
constexpr float kChainWeld = 1.25f * b2_linearSlop;
constexpr float kCornerWeld = 0.5f * b2_linearSlop * 1.25f;
// Box2D asserts on polygons with (almost) no area; such slivers add nothing to a collision anyway.
constexpr float kMinPolygonArea = 1e-5f;

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

float PolygonArea(const std::vector<b2Vec2>& ring) {
    float area = 0;
    for (size_t i = 1; i + 1 < ring.size(); ++i) area += Cross(ring[0], ring[i], ring[i + 1]);
    return 0.5f * area;
}

}  // namespace

void Collider2DShapes::MapPoints(std::span<const Vector2> points, bool closed) {
    _points.clear();
    for (Vector2 p : points) {
        const Vector2 q = _shapeToBody.Apply(p);
        const b2Vec2 v(q.x, q.y);
        if (!_points.empty() && b2DistanceSquared(v, _points.back()) <= kChainWeld * kChainWeld) continue;
        _points.push_back(v);
    }
    if (closed)
        while (_points.size() > 1 &&
               b2DistanceSquared(_points.front(), _points.back()) <= kChainWeld * kChainWeld)
            _points.pop_back();
    if (_shapeToBody.Determinant() < 0) std::reverse(_points.begin(), _points.end());
}

b2Fixture* Collider2DShapes::Circle(Vector2 center, float radius) {
    const float r = radius * _shapeToBody.RadiusScale();
    if (!(r > 0)) return nullptr;
    const Vector2 c = _shapeToBody.Apply(center);
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    return Add(shape);
}

b2Fixture* Collider2DShapes::Convex(std::span<const Vector2> points) {
    // Weld corners the way Box2D will, so that the hull it computes is the one checked here.
    std::vector<b2Vec2> welded;
    welded.reserve(points.size());
    for (Vector2 p : points) {
        const Vector2 q = _shapeToBody.Apply(p);
        const b2Vec2 v(q.x, q.y);
        const bool near = std::any_of(welded.begin(), welded.end(), [v](b2Vec2 w) {
            return b2DistanceSquared(v, w) <= kCornerWeld * kCornerWeld;
        });
        if (!near) welded.push_back(v);
    }
    ConvexHull(
        welded, _points, [](const b2Vec2& p) { return p.x; }, [](const b2Vec2& p) { return p.y; });
    if (_points.size() < 3 || PolygonArea(_points) <= kMinPolygonArea) return nullptr;
    if (_points.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        Log::Error("Collider2D on '" + _collider.gameObject().Name() + "': a convex shape has more than " +
                   std::to_string(b2_maxPolygonVertices) + " corners; it was left out");
        return nullptr;
    }
    b2PolygonShape shape;
    shape.Set(_points.data(), static_cast<int32>(_points.size()));
    return Add(shape);
}

b2Fixture* Collider2DShapes::Segment(Vector2 a, Vector2 b) {
    const Vector2 pa = _shapeToBody.Apply(a);
    const Vector2 pb = _shapeToBody.Apply(b);
    const b2Vec2 va(pa.x, pa.y), vb(pb.x, pb.y);
    if (b2DistanceSquared(va, vb) <= kChainWeld * kChainWeld) return nullptr;
    b2EdgeShape shape;
    shape.SetTwoSided(va, vb);
    return Add(shape);
}

b2Fixture* Collider2DShapes::Loop(std::span<const Vector2> points) {
    MapPoints(points, true);
    if (_points.size() < 3) return nullptr;
    b2ChainShape shape;
    shape.CreateLoop(_points.data(), static_cast<int32>(_points.size()));
    return Add(shape);
}

b2Fixture* Collider2DShapes::Chain(std::span<const Vector2> points) {
    MapPoints(points, false);
    if (_points.size() < 2) return nullptr;
    // Ghost vertices straight on from each end: a body sliding off an end sees no phantom corner.
    const b2Vec2 before = 2.f * _points.front() - _points[1];
    const b2Vec2 after = 2.f * _points.back() - _points[_points.size() - 2];
    b2ChainShape shape;
    shape.CreateChain(_points.data(), static_cast<int32>(_points.size()), before, after);
    return Add(shape);
}

b2Fixture* Collider2DShapes::Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = _collider.Material().friction;
    def.restitution = _collider.Material().bounciness;
    // Fixtures carry no density: Rigidbody2D sets the mass itself, and Box2D's own mass pass asserts on
    // shapes far from the body's origin.
    def.density = 0;
    def.isSensor = _collider.IsTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&_collider);
    b2Fixture* fixture = _body.CreateFixture(&def);
    _collider._fixtures.push_back(fixture);
    return fixture;
}

}  // namespace tidepool::engine

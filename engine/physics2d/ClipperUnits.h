#pragma once

#include <cmath>

#include <polyclipping/clipper.hpp>

#include "engine/math/Types.h"

namespace tidepool::engine {

// Clipper works on integers. 2D geometry goes to it at 10,000 units per engine unit (0.1 mm when a unit is a
// metre): fine enough that snapping never shows, and a ground 100,000 units across still stays inside
// Clipper's fast coordinate range.
namespace ClipperUnits {

inline constexpr double kPerUnit = 10000.0;

inline ClipperLib::IntPoint ToClipper(Vector2 p) {
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(p.x * kPerUnit)),
                                static_cast<ClipperLib::cInt>(std::llround(p.y * kPerUnit)));
}
inline Vector2 FromClipper(const ClipperLib::IntPoint& p) {
    return Vector2{static_cast<float>(static_cast<double>(p.X) / kPerUnit),
                   static_cast<float>(static_cast<double>(p.Y) / kPerUnit)};
}
inline double AreaFromClipper(double clipperArea) {
    return clipperArea / (kPerUnit * kPerUnit);
}

// Calls visit(outer, holes) for every filled region of a Clipper result (start at the PolyTree), islands
// inside holes included: the children of a region are its holes, the children of a hole are islands.
template <class F>
void ForEachPolygonWithHoles(const ClipperLib::PolyNode& node, F&& visit) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        ClipperLib::Paths holes;
        holes.reserve(child->Childs.size());
        for (const ClipperLib::PolyNode* hole : child->Childs) holes.push_back(hole->Contour);
        visit(child->Contour, holes);
        for (const ClipperLib::PolyNode* hole : child->Childs) ForEachPolygonWithHoles(*hole, visit);
    }
}

}  // namespace ClipperUnits

}  // namespace tidepool::engine

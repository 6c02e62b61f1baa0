#pragma once

#include <algorithm>
#include <vector>

namespace tidepool::engine {

// Counter-clockwise (y up) convex hull without collinear corners, by Andrew's monotone chain. Works on any
// point type: x(p) and y(p) read its coordinates (floats for Box2D, integers for Clipper). Sorts points.
template <class Point, class GetX, class GetY>
void ConvexHull(std::vector<Point>& points, std::vector<Point>& hull, GetX x, GetY y) {
    std::sort(points.begin(), points.end(),
              [&](const Point& a, const Point& b) { return x(a) < x(b) || (x(a) == x(b) && y(a) < y(b)); });
    const auto turn = [&](const Point& o, const Point& a, const Point& b) {
        return (x(a) - x(o)) * (y(b) - y(o)) - (y(a) - y(o)) * (x(b) - x(o));
    };
    hull.clear();
    if (points.size() < 3) return;
    hull.resize(2 * points.size());
    size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
}

}  // namespace tidepool::engine

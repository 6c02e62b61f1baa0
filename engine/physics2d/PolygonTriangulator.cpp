/*
 * Turns a ring with holes into index triples by cutting corners off a circular, doubly linked
 * list. The nodes live in one pool and refer to each other by position, so links survive when the
 * pool grows, while references to nodes may not. Triangulate links the outline counter-clockwise
 * and the holes clockwise, which keeps the filled area on the left of the edges, joins them into
 * one ring and hands that to EarcutLinked. Removing a node just unlinks it; its slot stays until
 * the next Triangulate clears the pool.
 */
#include "engine/physics2d/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tidepool::engine {

namespace {

int Sign(int64_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The corners must run counter-clockwise. Points on an edge or corner count as inside, because the
// comparisons accept equality.
template <class T>
bool PointInTriangle(T ax, T ay, T bx, T by, T cx, T cy, T px, T py) {
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
}

// Twice the signed area of the ring, positive when it runs counter-clockwise (y up).
int64_t RingArea(const ClipperLib::Path& ring) {
    // For the square (0,0), (1,0), (1,1), (0,1) the top edge alone adds something: (1 - 0) * (1 +
    // 1) = 2.
    int64_t sum = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += (ring[j].X - ring[i].X) * (ring[i].Y + ring[j].Y);
    return sum;
}

}  // namespace

void PolygonTriangulator::Triangulate(const ClipperLib::Path& outer, const ClipperLib::Paths& holes,
                                      std::vector<uint32_t>& triangles) {
    _nodes.clear();
    _out = &triangles;
    size_t total = outer.size();
    for (const auto& hole : holes) total += hole.size();
    // Every bridge and split adds two nodes; reserving keeps the pool from moving mid-run in the usual case.
    _nodes.reserve(total + 2 * holes.size() + 16);

    int start = LinkRing(outer, 0, true);
    // An outline with fewer than three points, or one left with two nodes once its closing
    // duplicate is dropped, adds no triangles.
    if (start < 0 || _nodes[start].next == _nodes[start].prev) return;
    if (!holes.empty()) start = EliminateHoles(holes, static_cast<uint32_t>(outer.size()), start);
    EarcutLinked(start, 0);
    _out = nullptr;
}

// Walks the input forwards or backwards to get the winding asked for, but numbers the nodes by
// their place in the input, so triangles use the caller's numbering. With firstIndex 4, a
// three-point hole gets 4, 5 and 6 in either direction. Returns a node of the ring, or -1 for
// fewer than three points.
int PolygonTriangulator::LinkRing(const ClipperLib::Path& ring, uint32_t firstIndex, bool counterClockwise) {
    if (ring.size() < 3) return -1;
    int last = -1;
    if (counterClockwise == (RingArea(ring) > 0)) {
        for (size_t i = 0; i < ring.size(); ++i)
            last = InsertNode(firstIndex + static_cast<uint32_t>(i), ring[i], last);
    } else {
        for (size_t i = ring.size(); i-- > 0;)
            last = InsertNode(firstIndex + static_cast<uint32_t>(i), ring[i], last);
    }
    // When the last point repeats the first, one of the two goes, or the ring would keep a
    // zero-length edge.
    if (last >= 0 && Equals(last, _nodes[last].next)) {
        const int next = _nodes[last].next;
        RemoveNode(last);
        last = next;
    }
    return last;
}

int PolygonTriangulator::InsertNode(uint32_t index, const ClipperLib::IntPoint& p, int last) {
    Node node;
    node.x = p.X;
    node.y = p.Y;
    node.index = index;
    const int n = static_cast<int>(_nodes.size());
    if (last < 0) {
        node.prev = n;
        node.next = n;
    } else {
        node.next = _nodes[last].next;
        node.prev = last;
    }
    _nodes.push_back(node);
    if (last >= 0) {
        _nodes[_nodes[last].next].prev = n;
        _nodes[last].next = n;
    }
    return n;
}

void PolygonTriangulator::RemoveNode(int n) {
    _nodes[_nodes[n].next].prev = _nodes[n].prev;
    _nodes[_nodes[n].prev].next = _nodes[n].next;
}

// The points (0,0), (1,0), (0,1) turn left and give 0 * -1 - 1 * 1 = -1. Coordinate differences
// must stay below 2^31 for the two products to combine within 64 bits.
int64_t PolygonTriangulator::Area(int p, int q, int r) const {
    const Node& P = _nodes[p];
    const Node& Q = _nodes[q];
    const Node& R = _nodes[r];
    return (Q.y - P.y) * (R.x - Q.x) - (Q.x - P.x) * (R.y - Q.y);
}

void PolygonTriangulator::Emit(int a, int b, int c) {
    _out->push_back(_nodes[a].index);
    _out->push_back(_nodes[b].index);
    _out->push_back(_nodes[c].index);
}

// Drops duplicate and collinear points between start and end.
int PolygonTriangulator::FilterPoints(int start, int end) {
    if (start < 0) return start;
    if (end < 0) end = start;
    int p = start;
    bool again;
    do {
        again = false;
        const Node& node = _nodes[p];
        // A zero area also catches spikes: (0,0), (2,0), (1,0) loses its tip. After a removal the
        // walk steps back and moves end there too, since the neighbours may now be collinear.
        // Callers must go on from the returned node, as the one they passed may be unlinked.
        if (!node.steiner && (Equals(p, node.next) || Area(node.prev, p, node.next) == 0)) {
            const int prev = node.prev;
            RemoveNode(p);
            p = end = prev;
            if (p == _nodes[p].next) break;
            again = true;
        } else {
            p = node.next;
        }
    } while (again || p != end);
    return end;
}

// Cuts ears until at most two nodes are left. A full lap without an ear calls for a stronger
// remedy: pass 0 filters the ring, pass 1 cures crossings, pass 2 splits. The remedy continues in
// a nested call, so this loop ends after it.
void PolygonTriangulator::EarcutLinked(int ear, int pass) {
    if (ear < 0) return;
    int stop = ear;
    while (_nodes[ear].prev != _nodes[ear].next) {
        const int prev = _nodes[ear].prev;
        const int next = _nodes[ear].next;
        if (IsEar(ear)) {
            Emit(prev, ear, next);
            RemoveNode(ear);
            // Skipping the next vertex gives fewer slivers.
            ear = _nodes[next].next;
            // The lap starts afresh, since a cut can turn a neighbour into an ear and the old stop
            // may be the node just removed.
            stop = ear;
            continue;
        }
        ear = next;
        if (ear == stop) {
            if (pass == 0) {
                EarcutLinked(FilterPoints(ear), 1);
            } else if (pass == 1) {
                EarcutLinked(CureLocalIntersections(FilterPoints(ear)), 2);
            } else {
                SplitEarcut(ear);
            }
            break;
        }
    }
}

bool PolygonTriangulator::IsEar(int ear) const {
    const int a = _nodes[ear].prev;
    const int c = _nodes[ear].next;
    if (Area(a, ear, c) >= 0) return false;  // reflex or flat: not an ear
    const Node& A = _nodes[a];
    const Node& B = _nodes[ear];
    const Node& C = _nodes[c];
    const int64_t x0 = std::min({A.x, B.x, C.x}), x1 = std::max({A.x, B.x, C.x});
    const int64_t y0 = std::min({A.y, B.y, C.y}), y1 = std::max({A.y, B.y, C.y});
    // No reflex vertex of the ring may lie in the ear; the twin a bridge leaves at the ear's first corner
    // does not count.
    for (int p = C.next; p != a; p = _nodes[p].next) {
        const Node& P = _nodes[p];
        if (P.x < x0 || P.x > x1 || P.y < y0 || P.y > y1) continue;
        if (P.x == A.x && P.y == A.y) continue;
        if (PointInTriangle<int64_t>(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y) && Area(P.prev, p, P.next) >= 0)
            return false;
    }
    return true;
}

// Looks for two edges, a-p and the next but one, that cross. It emits the triangle a, p, b and
// unlinks p and its successor, so the ring then runs straight from a to b.
int PolygonTriangulator::CureLocalIntersections(int start) {
    int p = start;
    do {
        const int a = _nodes[p].prev;
        const int b = _nodes[_nodes[p].next].next;
        if (!Equals(a, b) && Intersects(a, p, _nodes[p].next, b) && LocallyInside(a, b) &&
            LocallyInside(b, a)) {
            Emit(a, p, b);
            RemoveNode(_nodes[p].next);
            RemoveNode(p);
            // The old start may be one of the removed nodes, so the lap is now measured from b,
            // which is still linked.
            p = start = b;
        }
        p = _nodes[p].next;
    } while (p != start);
    return FilterPoints(p);
}

// Tries pairs of nodes until one forms a valid diagonal, then triangulates both halves from pass
// 0. Without a valid pair it returns and adds no triangles.
void PolygonTriangulator::SplitEarcut(int start) {
    int a = start;
    do {
        for (int b = _nodes[_nodes[a].next].next; b != _nodes[a].prev; b = _nodes[b].next) {
            if (_nodes[a].index != _nodes[b].index && IsValidDiagonal(a, b)) {
                int c = SplitPolygon(a, b);
                a = FilterPoints(a, _nodes[a].next);
                c = FilterPoints(c, _nodes[c].next);
                EarcutLinked(a, 0);
                EarcutLinked(c, 0);
                return;
            }
        }
        a = _nodes[a].next;
    } while (a != start);
}

// Joins the holes from left to right, so an earlier hole is already part of the ring when a later
// one looks left for its bridge.
int PolygonTriangulator::EliminateHoles(const ClipperLib::Paths& holes, uint32_t firstIndex, int outer) {
    _holeQueue.clear();
    for (const auto& hole : holes) {
        const int list = LinkRing(hole, firstIndex, false);
        // Advanced before the skip below, so a dropped hole still uses up its numbers and later
        // holes keep theirs.
        firstIndex += static_cast<uint32_t>(hole.size());
        if (list < 0) continue;
        if (list == _nodes[list].next) _nodes[list].steiner = true;
        int leftmost = list;
        int p = list;
        do {
            if (_nodes[p].x < _nodes[leftmost].x ||
                (_nodes[p].x == _nodes[leftmost].x && _nodes[p].y < _nodes[leftmost].y))
                leftmost = p;
            p = _nodes[p].next;
        } while (p != list);
        _holeQueue.push_back(leftmost);
    }
    std::stable_sort(_holeQueue.begin(), _holeQueue.end(), [this](int a, int b) {
        return _nodes[a].x < _nodes[b].x || (_nodes[a].x == _nodes[b].x && _nodes[a].y < _nodes[b].y);
    });
    for (int hole : _holeQueue) {
        const int bridge = FindHoleBridge(hole, outer);
        if (bridge < 0) continue;
        const int bridgeReverse = SplitPolygon(bridge, hole);
        // The cut can leave duplicate or collinear points at both ends. The outline must go on
        // from the filtered result, because its old node may be unlinked.
        FilterPoints(bridgeReverse, _nodes[bridgeReverse].next);
        outer = FilterPoints(bridge, _nodes[bridge].next);
    }
    return outer;
}

// David Eberly's bridge: cast a ray left from the hole's leftmost point, take the nearer end of the first
// outline edge it meets, then prefer any reflex vertex inside the triangle that the ray and that end make,
// choosing the one at the smallest angle to the ray.
int PolygonTriangulator::FindHoleBridge(int hole, int outer) const {
    const int64_t hx = _nodes[hole].x;
    const int64_t hy = _nodes[hole].y;
    double qx = -std::numeric_limits<double>::infinity();
    int m = -1;
    int p = outer;
    do {
        const Node& P = _nodes[p];
        const Node& N = _nodes[P.next];
        // Downward edges qualify: on a counter-clockwise ring the filled area, and so the hole,
        // lies to their right.
        if (hy <= P.y && hy >= N.y && N.y != P.y) {
            const double x = static_cast<double>(P.x) + static_cast<double>(hy - P.y) *
                                                            static_cast<double>(N.x - P.x) /
                                                            static_cast<double>(N.y - P.y);
            if (x <= static_cast<double>(hx) && x > qx) {
                qx = x;
                m = P.x < N.x ? p : P.next;
                if (x == static_cast<double>(hx)) return m;  // the hole touches the outline here
            }
        }
        p = P.next;
    } while (p != outer);
    if (m < 0) return -1;

    const int stop = m;
    const int64_t mx = _nodes[m].x;
    const int64_t my = _nodes[m].y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
        const Node& P = _nodes[p];
        // The first and third corners swap with the side of the ray that m lies on, which keeps
        // the triangle counter-clockwise. Leaving out P.x equal to hx keeps the division below
        // defined.
        if (hx >= P.x && P.x >= mx && hx != P.x &&
            PointInTriangle<double>(hy < my ? static_cast<double>(hx) : qx, static_cast<double>(hy),
                                    static_cast<double>(mx), static_cast<double>(my),
                                    hy < my ? qx : static_cast<double>(hx), static_cast<double>(hy),
                                    static_cast<double>(P.x), static_cast<double>(P.y))) {
            // With the hole at (10,0) and m at (2,4), tan is 4 / 8 = 0.5. A vertex at (6,1) gives
            // 1 / 4 = 0.25 and replaces m, whose bridge it could block.
            const double tan = std::abs(static_cast<double>(hy - P.y)) / static_cast<double>(hx - P.x);
            if (LocallyInside(p, hole) &&
                (tan < tanMin || (tan == tanMin && (P.x > _nodes[m].x ||
                                                    (P.x == _nodes[m].x && SectorContainsSector(m, p)))))) {
                m = p;
                tanMin = tan;
            }
        }
        p = P.next;
    } while (p != stop);
    return m;
}

// Meant for two nodes at the same place, as earlier bridges leave them: tells whether the corner
// at p lies within the corner at m, so that the bridge joins the right twin.
bool PolygonTriangulator::SectorContainsSector(int m, int p) const {
    return Area(_nodes[m].prev, m, _nodes[p].prev) < 0 && Area(_nodes[p].next, m, _nodes[m].next) < 0;
}

bool PolygonTriangulator::IsValidDiagonal(int a, int b) const {
    const Node& A = _nodes[a];
    const Node& B = _nodes[b];
    if (_nodes[A.next].index == B.index || _nodes[A.prev].index == B.index || IntersectsPolygon(a, b))
        return false;
    const bool visible = LocallyInside(a, b) && LocallyInside(b, a) && MiddleInside(a, b) &&
                         (Area(A.prev, a, B.prev) != 0 || Area(a, B.prev, b) != 0);
    // Two reflex corners at the same point may be joined by a cut of no length, which separates
    // parts of the ring that touch there.
    const bool zeroLength = Equals(a, b) && Area(A.prev, a, A.next) > 0 && Area(B.prev, b, B.next) > 0;
    return visible || zeroLength;
}

// Touching counts as crossing. For (0,0)-(4,4) and (0,4)-(4,0) the signs o1 to o4 are -1, 1, 1,
// -1, so both pairs differ. The zero cases deal with collinear points, for which the bounding box
// check in onSegment is enough.
bool PolygonTriangulator::Intersects(int p1, int q1, int p2, int q2) const {
    const auto onSegment = [this](int p, int q, int r) {
        const Node& P = _nodes[p];
        const Node& Q = _nodes[q];
        const Node& R = _nodes[r];
        return Q.x <= std::max(P.x, R.x) && Q.x >= std::min(P.x, R.x) && Q.y <= std::max(P.y, R.y) &&
               Q.y >= std::min(P.y, R.y);
    };
    const int o1 = Sign(Area(p1, q1, p2));
    const int o2 = Sign(Area(p1, q1, q2));
    const int o3 = Sign(Area(p2, q2, p1));
    const int o4 = Sign(Area(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && onSegment(p1, p2, q1)) return true;
    if (o2 == 0 && onSegment(p1, q2, q1)) return true;
    if (o3 == 0 && onSegment(p2, p1, q2)) return true;
    if (o4 == 0 && onSegment(p2, q1, q2)) return true;
    return false;
}

// Edges that share a vertex with the diagonal are skipped by index, twins included, since they
// meet it at its end and would count as crossing.
bool PolygonTriangulator::IntersectsPolygon(int a, int b) const {
    const uint32_t ai = _nodes[a].index;
    const uint32_t bi = _nodes[b].index;
    int p = a;
    do {
        const int next = _nodes[p].next;
        if (_nodes[p].index != ai && _nodes[next].index != ai && _nodes[p].index != bi &&
            _nodes[next].index != bi && Intersects(p, next, a, b))
            return true;
        p = next;
    } while (p != a);
    return false;
}

// Tells whether the line from a to b starts inside the corner at a. A convex corner needs both
// tests, a reflex one either. With a at (0,0), prev (0,1) and next (1,0), b at (1,1) gives 1 and 1
// and passes; (-1,1) gives 1 and -1 and fails.
bool PolygonTriangulator::LocallyInside(int a, int b) const {
    const Node& A = _nodes[a];
    return Area(A.prev, a, A.next) < 0 ? Area(a, b, A.next) >= 0 && Area(a, A.prev, b) >= 0
                                       : Area(a, b, A.prev) < 0 || Area(a, A.next, b) < 0;
}

// Even-odd test that counts ring edges to the right of the midpoint. Comparing with > on both ends
// counts an outline passing through a vertex at that height once, not twice.
bool PolygonTriangulator::MiddleInside(int a, int b) const {
    bool inside = false;
    const double px = (static_cast<double>(_nodes[a].x) + static_cast<double>(_nodes[b].x)) / 2;
    const double py = (static_cast<double>(_nodes[a].y) + static_cast<double>(_nodes[b].y)) / 2;
    int p = a;
    do {
        const Node& P = _nodes[p];
        const Node& N = _nodes[P.next];
        const double y0 = static_cast<double>(P.y), y1 = static_cast<double>(N.y);
        if (((y0 > py) != (y1 > py)) && N.y != P.y &&
            px < static_cast<double>(N.x - P.x) * (py - y0) / (y1 - y0) + static_cast<double>(P.x))
            inside = !inside;
        p = P.next;
    } while (p != a);
    return inside;
}

// Links a to b. Within one ring this splits it in two; between the outline and a hole it merges them.
// Returns the twin of b on the other side of the cut.
int PolygonTriangulator::SplitPolygon(int a, int b) {
    // Taken as copies, because the push_backs below may move the pool. They keep their vertex
    // index, so triangles on both sides of the cut name the same vertex.
    Node a2 = _nodes[a];
    Node b2 = _nodes[b];
    const int ia2 = static_cast<int>(_nodes.size());
    const int ib2 = ia2 + 1;
    const int an = _nodes[a].next;
    const int bp = _nodes[b].prev;
    a2.steiner = b2.steiner = false;
    _nodes.push_back(a2);
    _nodes.push_back(b2);

    // In a ring 0 to 5 with a = 0 and b = 3, one side becomes 0, 3, 4, 5 and the other a2, 1, 2,
    // b2.
    _nodes[a].next = b;
    _nodes[b].prev = a;
    _nodes[ia2].next = an;
    _nodes[an].prev = ia2;
    _nodes[ib2].next = ia2;
    _nodes[ia2].prev = ib2;
    _nodes[bp].next = ib2;
    _nodes[ib2].prev = bp;
    return ib2;
}

}  // namespace tidepool::engine

#pragma once

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace tidepool::engine {

// Ear clipping for a polygon with holes, on Clipper's integer coordinates so every orientation test is
// exact. Holes are bridged into the outline (each from its leftmost vertex to a visible outline vertex),
// then ears are cut; when no ear is left the ring is cleaned of collinear points, local self-crossings are
// cut off, and as a last resort the ring is split along a valid diagonal. Keeps its scratch memory, so a
// triangulator used over and over stops allocating.
class PolygonTriangulator {
public:
    // Vertices are numbered outer ring first, then each hole in order. Either winding is accepted for every
    // ring. Appends counter-clockwise (y up) index triples to `triangles`.
    void Triangulate(const ClipperLib::Path& outer, const ClipperLib::Paths& holes,
                     std::vector<uint32_t>& triangles);

private:
    struct Node {
        int64_t x = 0, y = 0;
        uint32_t index = 0;  // the vertex this node stands for; bridges duplicate nodes, not vertices
        int prev = -1, next = -1;
        bool steiner = false;
    };

    int LinkRing(const ClipperLib::Path& ring, uint32_t firstIndex, bool counterClockwise);
    int InsertNode(uint32_t index, const ClipperLib::IntPoint& p, int last);
    void RemoveNode(int n);
    int FilterPoints(int start, int end = -1);
    int EliminateHoles(const ClipperLib::Paths& holes, uint32_t firstIndex, int outer);
    int FindHoleBridge(int hole, int outer) const;
    void EarcutLinked(int ear, int pass);
    bool IsEar(int ear) const;
    int CureLocalIntersections(int start);
    void SplitEarcut(int start);
    int SplitPolygon(int a, int b);
    bool IsValidDiagonal(int a, int b) const;
    bool IntersectsPolygon(int a, int b) const;
    bool LocallyInside(int a, int b) const;
    bool MiddleInside(int a, int b) const;
    bool SectorContainsSector(int m, int p) const;
    bool Equals(int a, int b) const { return _nodes[a].x == _nodes[b].x && _nodes[a].y == _nodes[b].y; }
    // Twice the signed area of p,q,r, negative for a left (counter-clockwise) turn.
    int64_t Area(int p, int q, int r) const;
    bool Intersects(int p1, int q1, int p2, int q2) const;
    void Emit(int a, int b, int c);

    std::vector<Node> _nodes;
    std::vector<int> _holeQueue;
    std::vector<uint32_t>* _out = nullptr;
};

}  // namespace tidepool::engine

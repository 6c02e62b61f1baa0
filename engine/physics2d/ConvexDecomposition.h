#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace tidepool::engine {

// Splits polygon regions into convex pieces of at most maxVertices corners each (Box2D takes 8). The paths
// are closed outlines in any winding, combined with the even-odd rule, so a path inside another cuts a hole
// and a self-crossing path is taken apart where it crosses. The regions are triangulated, then neighbouring
// pieces are merged across their shared diagonals while the union stays convex (Hertel-Mehlhorn): at most
// four times the optimal number of pieces, and usually close to it.
std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<std::vector<Vector2>>& paths,
                                                  int maxVertices);

}  // namespace tidepool::engine

#pragma once

#include <string>

#include "engine/math/Types.h"

namespace tidepool::engine {

// A gradient sky: the colour overhead, at the horizon and below it. Shared by whoever uses it (the render
// settings, a mini-game that brings its own sky), so it is handed around as a shared_ptr.
struct SkyMaterial {
    std::string name;
    Color topColor{0.36f, 0.62f, 0.92f, 1.f};
    Color horizonColor{0.82f, 0.90f, 0.96f, 1.f};
    Color bottomColor{0.42f, 0.40f, 0.37f, 1.f};
};

}  // namespace tidepool::engine

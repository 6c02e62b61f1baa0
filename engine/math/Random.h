#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace tidepool::engine {

// A seeded xorshift128 source. Unlike the standard library's distributions it gives the same numbers on
// every platform and compiler, which bots, tests and replays rely on.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) { SetSeed(seed); }

    void SetSeed(uint32_t seed);
    uint32_t NextUInt();

    // Ints: min inclusive, max exclusive (min when they are equal).
    int Range(int min, int max);
    // Floats: both ends inclusive.
    float Range(float min, float max);
    // In [0, 1], both ends inclusive.
    float Value();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

}  // namespace tidepool::engine

/*
 * Generates random numbers from four 32-bit words of state. Draws pass through NextUInt, which
 * makes results depend on both the seed and the number of earlier draws.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace tidepool::engine {

void RandomSource::SetSeed(uint32_t seed) {
    _x = seed;
    // The added 1 keeps the state from being all zeros, from which the generator would yield only
    // zeros: seed 0 gives _y = 1.
    _y = _x * 1812433253u + 1u;
    _z = _y * 1812433253u + 1u;
    _w = _z * 1812433253u + 1u;
}

uint32_t RandomSource::NextUInt() {
    const uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

int RandomSource::Range(int min, int max) {
    // Equal bounds return without a draw, so the sequence does not advance.
    if (min == max) return min;
    if (min < max) {
        // Subtracting in 64 bits keeps the widest int range from overflowing.
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
    }
    // Reversed bounds give a value in (max, min], as the engine does.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - NextUInt() % span);
}

float RandomSource::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.f; }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 RandomSource::InsideUnitCircle() {
    const float angle = Range(0.f, 2.f * Mathf::PI);
    // The square root spreads points evenly by area: a Value of 0.25 gives radius 0.5, which
    // encloses a quarter of the disc.
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 RandomSource::OnUnitSphere() {
    const float z = Range(-1.f, 1.f);
    const float angle = Range(0.f, 2.f * Mathf::PI);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomSource::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace tidepool::engine

/*
 * Builds keyframed curves and samples them by cubic Hermite interpolation. Each path that adds
 * keys ends in Sort, and Evaluate depends on that order for both its end checks and its binary
 * search.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonField.h"

namespace tidepool::engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Two keys at the same time have no slope, so 0 stands in for a division by zero. Linear(0,
    // 10, 2, 20) gives 5; with both tangents equal to the chord's slope the cubic becomes a
    // straight line.
    const float slope = span != 0.f ? (valueEnd - valueStart) / span : 0.f;
    return AnimationCurve({{timeStart, valueStart, 0.f, slope}, {timeEnd, valueEnd, slope, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.f, 0.f}, {timeEnd, valueEnd, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::FromJson(const JsonField& field) {
    std::vector<Key> keys;
    for (const JsonField& item : field.Items()) {
        keys.push_back({item["time"].AsFloat(), item["value"].AsFloat(), item.GetFloat("inTangent", 0.f),
                        item.GetFloat("outTangent", 0.f)});
    }
    if (keys.empty()) field.Fail("a curve needs at least one key");
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(Key key) {
    _keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort() {
    // Stable, so keys with equal times keep the order they were added in: two keys at one time
    // make a jump, and Evaluate at that time takes the later one.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The first key strictly after time; the segment is the key before it and it.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    // Greater than zero, because a.time <= time < b.time.
    const float span = b.time - a.time;
    // Must come before the sum, where an infinite tangent would yield infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for the two values and the two tangents. Halfway (s = 0.5) they are 0.5,
    // 0.125, 0.5 and -0.125, so flat tangents give the mean of the values.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace tidepool::engine

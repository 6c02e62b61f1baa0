#pragma once

#include <vector>

namespace tidepool::engine {

class JsonField;

// A keyframed curve: between two keys it follows the cubic Hermite spline given by their values and by the
// out tangent of the first and the in tangent of the second (slopes in value per unit of time). Before the
// first key and after the last the curve holds the end values. An infinite tangent makes a step: the value
// stays at the earlier key until the next one. Used for custom tween easing and authored motion.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);

    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both keys: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]; the tangents default to 0.
    static AnimationCurve FromJson(const JsonField& field);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    void AddKey(Key key);
    const std::vector<Key>& Keys() const { return _keys; }

private:
    void Sort();

    std::vector<Key> _keys;
};

}  // namespace tidepool::engine

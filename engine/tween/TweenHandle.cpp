/*
 * Carries out handle calls on a tween that lives in the pool, finding it again by slot and id on
 * each call rather than keeping a pointer. Most operations pass a small lambda to With, which runs
 * it on the live tween or does nothing. Typed setters first compare value types, then store their
 * value widened to a Vector4, so one pair of fields serves every kind of tween. Setters return the
 * handle itself whether or not the tween was found, so a chain on a finished tween runs through
 * harmlessly.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenPool.h"

namespace tidepool::engine {

namespace {

using Tween = TweenPool::Tween;

// Resolved at compile time. Every type not listed falls through to Rgba, so a new value type needs
// its own branch before the last one.
template <class T>
constexpr TweenValueType ValueTypeOf() {
    if constexpr (std::is_same_v<T, float>)
        return TweenValueType::Float;
    else if constexpr (std::is_same_v<T, Vector2>)
        return TweenValueType::Float2;
    else if constexpr (std::is_same_v<T, Vector3>)
        return TweenValueType::Float3;
    else
        return TweenValueType::Rgba;
}

std::string_view ToString(TweenValueType type) {
    switch (type) {
        case TweenValueType::Float:
            return "float";
        case TweenValueType::Float2:
            return "Vector2";
        case TweenValueType::Float3:
            return "Vector3";
        case TweenValueType::Rgba:
            return "Color";
    }
    return "?";
}

// Logs the mismatch under the name of the public call. Callers return on false before changing
// anything, so a wrong type leaves the tween as it was.
bool Matches(const Tween& t, TweenValueType wanted, std::string_view operation) {
    if (t.valueType == wanted) return true;
    Log::Error("TweenHandle::" + std::string(operation) + ": tween " + std::to_string(t.id) + " of '" +
               t.owner->Name() + "' has " + std::string(ToString(t.valueType)) + " values, not " +
               std::string(ToString(wanted)));
    return false;
}

// Components the type does not use are set to 0.
Vector4 Pack(float v) {
    return {v, 0, 0, 0};
}
Vector4 Pack(Vector2 v) {
    return {v, 0, 0};
}
Vector4 Pack(Vector3 v) {
    return {v, 0};
}
Vector4 Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// Runs change at most once and before returning, so lambdas may capture the caller's locals by
// reference. When the tween is gone the lambda is skipped, and getters return the default their
// local started with.
template <class F>
void TweenHandle::With(F&& change) const {
    // Held for the whole call: a callback run from here may end the world that owns the pool.
    std::shared_ptr<TweenPool> pool = _pool.lock();
    // A default-constructed handle ends here too, as its weak pointer is empty.
    if (!pool) return;
    if (Tween* t = pool->Find(_slot, _id)) change(*t);
}

bool TweenHandle::IsActive() const {
    bool active = false;
    With([&](Tween&) { active = true; });
    return active;
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
    With([&](Tween& t) {
        t.ease = ease;
        // Switching to a built-in ease releases the curve. Passing Ease::Custom keeps a curve set
        // earlier.
        if (ease != Ease::Custom) t.curve.reset();
    });
    return *this;
}

const TweenHandle& TweenHandle::SetEase(AnimationCurve curve) const {
    With([&](Tween& t) {
        t.ease = Ease::Custom;
        t.curve = std::make_shared<const AnimationCurve>(std::move(curve));
    });
    return *this;
}

const TweenHandle& TweenHandle::SetDelay(float seconds) const {
    With([&](Tween& t) {
        // std::max with 0 first turns a NaN into 0 along with negative delays.
        if (!t.started) t.delayLeft = std::max(0.f, seconds);
    });
    return *this;
}

const TweenHandle& TweenHandle::SetLoopClamp(int count) const {
    With([&](Tween& t) {
        t.loop = TweenLoop::Clamp;
        // Legs are counted down from a positive number; -1 stands for endless.
        t.legsLeft = count <= 0 ? -1 : count;
    });
    return *this;
}

const TweenHandle& TweenHandle::SetLoopPingPong(int count) const {
    With([&](Tween& t) {
        t.loop = TweenLoop::PingPong;
        // There and back is two legs, so a count of 3 becomes 6.
        t.legsLeft = count <= 0 ? -1 : 2 * count;
    });
    return *this;
}

const TweenHandle& TweenHandle::SetOnCompleteOnRepeat(bool onEveryRepeat) const {
    With([&](Tween& t) { t.completeOnRepeat = onEveryRepeat; });
    return *this;
}

const TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) const {
    With([&](Tween& t) { t.ignoreTimeScale = ignore; });
    return *this;
}

const TweenHandle& TweenHandle::SetOnStart(std::function<void()> action) const {
    With([&](Tween& t) {
        t.onStart = std::move(action);
        // The bit is set for an empty action as well, so clearing the callback also counts as
        // replacing it.
        t.replaced |= TweenPool::kOnStart;
    });
    return *this;
}

const TweenHandle& TweenHandle::SetOnUpdate(std::function<void()> action) const {
    With([&](Tween& t) {
        // An empty function is stored as monostate, because calling an empty std::function throws.
        if (action)
            t.onUpdate = std::move(action);
        else
            t.onUpdate = std::monostate{};
        t.replaced |= TweenPool::kOnUpdate;
    });
    return *this;
}

template <class T>
const TweenHandle& TweenHandle::SetUpdate(std::function<void(T)> action) const {
    With([&](Tween& t) {
        // Checked before the callback and its flag are touched, so a mismatch keeps the previous
        // on-update.
        if (!Matches(t, ValueTypeOf<T>(), "SetOnUpdate")) return;
        if (action)
            t.onUpdate = std::move(action);
        else
            t.onUpdate = std::monostate{};
        t.replaced |= TweenPool::kOnUpdate;
    });
    return *this;
}

const TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> action) const {
    // T is deduced from the function's parameter, which also selects the value type that is
    // checked.
    return SetUpdate(std::move(action));
}
const TweenHandle& TweenHandle::SetOnUpdate(std::function<void(Vector2)> action) const {
    return SetUpdate(std::move(action));
}
const TweenHandle& TweenHandle::SetOnUpdate(std::function<void(Vector3)> action) const {
    return SetUpdate(std::move(action));
}
const TweenHandle& TweenHandle::SetOnUpdate(std::function<void(Color)> action) const {
    return SetUpdate(std::move(action));
}

const TweenHandle& TweenHandle::SetOnComplete(std::function<void()> action) const {
    With([&](Tween& t) {
        t.onComplete = std::move(action);
        t.replaced |= TweenPool::kOnComplete;
    });
    return *this;
}

const TweenHandle& TweenHandle::AddOnComplete(std::function<void()> action) const {
    With([&](Tween& t) { TweenPool::AddOnComplete(t, std::move(action)); });
    return *this;
}

// Shared body of the SetFrom and SetTo overloads; from picks the end to write and the name used in
// the log.
template <class T>
const TweenHandle& TweenHandle::SetValue(T value, bool from) const {
    With([&](Tween& t) {
        if (!Matches(t, ValueTypeOf<T>(), from ? "SetFrom" : "SetTo")) return;
        if (from) {
            t.from = Pack(value);
            t.hasFrom = true;
        } else {
            t.to = Pack(value);
        }
    });
    return *this;
}

const TweenHandle& TweenHandle::SetFrom(float from) const {
    return SetValue(from, true);
}
const TweenHandle& TweenHandle::SetFrom(Vector2 from) const {
    return SetValue(from, true);
}
const TweenHandle& TweenHandle::SetFrom(Vector3 from) const {
    return SetValue(from, true);
}
const TweenHandle& TweenHandle::SetFrom(Color from) const {
    return SetValue(from, true);
}
const TweenHandle& TweenHandle::SetTo(float to) const {
    return SetValue(to, false);
}
const TweenHandle& TweenHandle::SetTo(Vector2 to) const {
    return SetValue(to, false);
}
const TweenHandle& TweenHandle::SetTo(Vector3 to) const {
    return SetValue(to, false);
}
const TweenHandle& TweenHandle::SetTo(Color to) const {
    return SetValue(to, false);
}

const TweenHandle& TweenHandle::SetAxis(Vector3 axis) const {
    With([&](Tween& t) { t.axis = Vec3::Normalized(axis); });
    return *this;
}

std::function<void()> TweenHandle::TakeOnStart() const {
    std::function<void()> action;
    With([&](Tween& t) {
        action = std::move(t.onStart);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly
        // to keep the action from running twice.
        t.onStart = nullptr;
        t.replaced |= TweenPool::kOnStart;
    });
    return action;
}

void TweenHandle::Cancel(bool callOnComplete) const {
    // Calls the pool directly, since Cancel does its own lookup. The local shared pointer keeps
    // the pool alive while a completion runs.
    std::shared_ptr<TweenPool> pool = _pool.lock();
    if (pool) pool->Cancel(_slot, _id, callOnComplete);
}

float TweenHandle::Direction() const {
    float direction = 0;
    With([&](Tween& t) { direction = t.direction; });
    return direction;
}

void TweenHandle::SetDirection(float direction) const {
    // NaN or infinity would spread into the position along the leg, so either one stops the tween
    // instead.
    With([&](Tween& t) { t.direction = std::isfinite(direction) ? direction : 0.f; });
}

void TweenHandle::Pause() const {
    With([&](Tween& t) {
        // A second Pause would otherwise remember 0 as the direction, and Resume could not set the
        // tween moving again.
        if (t.direction == 0.f) return;
        t.pausedDirection = t.direction;
        t.direction = 0.f;
    });
}

void TweenHandle::Resume() const {
    With([&](Tween& t) {
        // A tween that is already moving keeps its direction, including one set after the pause.
        if (t.direction == 0.f) t.direction = t.pausedDirection;
    });
}

bool TweenHandle::IsPaused() const {
    // Direction also returns 0 for a tween that is gone, so activity has to be tested too.
    return IsActive() && Direction() == 0.f;
}

float TweenHandle::Passed() const {
    float passed = 0;
    With([&](Tween& t) { passed = static_cast<float>(t.passed); });
    return passed;
}

void TweenHandle::SetPassed(float seconds) const {
    // std::clamp lets NaN through, hence the finite test; infinity goes to 0 as well, not to the
    // end. With a duration of 2, 5 becomes 2 and -1 becomes 0.
    With([&](Tween& t) { t.passed = std::isfinite(seconds) ? std::clamp(seconds, 0.f, t.duration) : 0.0; });
}

float TweenHandle::Time() const {
    float duration = 0;
    With([&](Tween& t) { duration = t.duration; });
    return duration;
}

void TweenHandle::SetTime(float seconds) const {
    // Keeps the duration at 0 or more, which the clamp in SetPassed needs for its upper bound.
    With([&](Tween& t) { t.duration = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; });
}

float TweenHandle::DelayLeft() const {
    float delay = 0;
    With([&](Tween& t) { delay = static_cast<float>(t.delayLeft); });
    return delay;
}

}  // namespace tidepool::engine

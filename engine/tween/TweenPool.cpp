#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

namespace {

Vector3 WithComponent(Vector3 current, int component, float value) {
    current[component] = value;
    return current;
}

// The transform's present value for what the tween drives, in the tween's value layout.
Vector4 ReadTarget(const TweenPool::Tween& t) {
    const Transform& tr = *t.transform;
    Vector3 v{0};
    switch (t.target) {
        case TweenTarget::Position:
            v = tr.Position();
            break;
        case TweenTarget::LocalPosition:
            v = tr.LocalPosition();
            break;
        case TweenTarget::Euler:
            v = tr.EulerAngles();
            break;
        case TweenTarget::LocalEuler:
            v = tr.LocalEulerAngles();
            break;
        case TweenTarget::LocalScale:
            v = tr.LocalScale();
            break;
        case TweenTarget::None:
        case TweenTarget::AroundWorld:
        case TweenTarget::AroundLocal:
            return t.from;  // these start from the given value (0 degrees)
    }
    return t.component >= 0 ? Vector4(v[t.component], 0, 0, 0) : Vector4(v, 0);
}

// The axis was normalised when it was set; a zero axis rotates nothing.
Quaternion AboutAxis(const TweenPool::Tween& t, float degrees) {
    return t.axis == Vector3{0} ? kIdentityRotation : glm::angleAxis(degrees * Mathf::Deg2Rad, t.axis);
}

void WriteTarget(const TweenPool::Tween& t, const Vector4& value) {
    Transform& tr = *t.transform;
    const Vector3 v(value);
    // Single-axis tweens re-read the other two axes each frame, so other motion on them is kept.
    auto compose = [&](Vector3 current) {
        return t.component >= 0 ? WithComponent(current, t.component, v.x) : v;
    };
    switch (t.target) {
        case TweenTarget::None:
            break;
        case TweenTarget::Position:
            tr.SetPosition(compose(tr.Position()));
            break;
        case TweenTarget::LocalPosition:
            tr.SetLocalPosition(compose(tr.LocalPosition()));
            break;
        case TweenTarget::Euler:
            tr.SetEulerAngles(v);
            break;
        case TweenTarget::LocalEuler:
            tr.SetLocalEulerAngles(v);
            break;
        case TweenTarget::AroundWorld:
            tr.SetRotation(AboutAxis(t, v.x) * t.startRotation);
            break;
        case TweenTarget::AroundLocal:
            tr.SetLocalRotation(t.startRotation * AboutAxis(t, v.x));
            break;
        case TweenTarget::LocalScale:
            tr.SetLocalScale(compose(tr.LocalScale()));
            break;
    }
}

float EasedFraction(const TweenPool::Tween& t, float ratio) {
    if (t.ease == Ease::Custom && t.curve) return t.curve->Evaluate(std::clamp(ratio, 0.f, 1.f));
    return EaseValue(t.ease, ratio);
}

// Written out rather than from + (to - from) * e so that e = 0 gives from and e = 1 gives to exactly.
Vector4 Blend(const Vector4& from, const Vector4& to, float e) {
    return from * (1.f - e) + to * e;
}

// Time beyond an end, with the rounding noise of summed frame times counted as none.
double Slack(double seconds) {
    return seconds > TweenPool::kTimeTolerance ? seconds : 0.0;
}

// Makes slot run then after what it already runs.
void Chain(std::function<void()>& slot, std::function<void()> then) {
    if (!then) return;
    if (!slot) {
        slot = std::move(then);
        return;
    }
    slot = [first = std::move(slot), second = std::move(then)] {
        first();
        second();
    };
}

bool IsSet(const TweenPool::UpdateCallback& f) {
    return f.index() != 0;
}

}  // namespace

uint32_t TweenPool::Allocate() {
    if (!_free.empty()) {
        const uint32_t slot = _free.back();
        _free.pop_back();
        return slot;
    }
    if (_size == _chunks.size() * kChunkSize) _chunks.push_back(std::make_unique<Tween[]>(kChunkSize));
    return _size++;
}

void TweenPool::Release(uint32_t slot) {
    Tween& t = At(slot);
    // Take everything that may own user state out first: its destructors may call back into the pool.
    Tween dead = std::move(t);
    t = Tween{};
    _free.push_back(slot);
}

TweenHandle TweenPool::HandleFor(uint32_t slot) {
    return TweenHandle(weak_from_this(), slot, At(slot).id);
}

TweenHandle TweenPool::Create(GameObject& owner, const TweenSpec& spec, long frame) {
    const uint32_t slot = Allocate();
    Tween& t = At(slot);
    t.id = _nextId++;
    t.owner = Ref<GameObject>(owner);
    t.transform = &owner.transform();
    t.createdFrame = frame;
    t.duration = std::max(0.f, spec.duration);
    t.target = spec.target;
    t.component = static_cast<int8_t>(spec.component);
    t.valueType = spec.valueType;
    t.from = spec.from;
    t.hasFrom = spec.hasFrom;
    t.to = spec.to;
    t.axis = spec.axis;
    return HandleFor(slot);
}

TweenPool::Tween* TweenPool::Find(uint32_t slot, uint64_t id) {
    if (id == 0 || slot >= _size) return nullptr;
    Tween& t = At(slot);
    return t.id == id && t.owner ? &t : nullptr;
}

std::vector<TweenHandle> TweenPool::OwnedBy(const GameObject& owner) {
    std::vector<TweenHandle> handles;
    for (uint32_t i = 0; i < _size; ++i) {
        const Tween& t = At(i);
        if (t.id != 0 && t.owner.get() == &owner) handles.push_back(HandleFor(i));
    }
    return handles;
}

bool TweenPool::AnyOwnedBy(const GameObject& owner) const {
    for (uint32_t i = 0; i < _size; ++i)
        if (At(i).id != 0 && At(i).owner.get() == &owner) return true;
    return false;
}

size_t TweenPool::ActiveCount() const {
    size_t n = 0;
    for (uint32_t i = 0; i < _size; ++i) n += At(i).id != 0 && At(i).owner ? 1 : 0;
    return n;
}

void TweenPool::AddOnComplete(Tween& tween, std::function<void()> action) {
    Chain(tween.onComplete, std::move(action));
}

bool TweenPool::CallAction(uint32_t slot, uint64_t id, std::function<void()> Tween::*member, uint8_t bit) {
    Tween& t = At(slot);
    if (!(t.*member)) return true;
    std::function<void()> action = std::move(t.*member);
    t.*member = nullptr;
    t.replaced &= static_cast<uint8_t>(~bit);
    action();
    if (t.id != id) return false;  // the slot is stable; the tween in it may be gone
    if (!(t.replaced & bit)) {
        // Actions added while it ran go after it, as if they had been added before.
        std::function<void()> added = std::move(t.*member);
        t.*member = std::move(action);
        Chain(t.*member, std::move(added));
    }
    return t.owner.IsAlive();
}

bool TweenPool::CallUpdate(uint32_t slot, uint64_t id, const Vector4& v) {
    Tween& t = At(slot);
    if (!IsSet(t.onUpdate)) return true;
    UpdateCallback action = std::move(t.onUpdate);
    t.onUpdate = std::monostate{};
    t.replaced &= static_cast<uint8_t>(~kOnUpdate);
    std::visit(
        [&v](auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, std::function<void()>>)
                f();
            else if constexpr (std::is_same_v<F, std::function<void(float)>>)
                f(v.x);
            else if constexpr (std::is_same_v<F, std::function<void(Vector2)>>)
                f(Vector2(v));
            else if constexpr (std::is_same_v<F, std::function<void(Vector3)>>)
                f(Vector3(v));
            else if constexpr (std::is_same_v<F, std::function<void(Color)>>)
                f(Color{v.x, v.y, v.z, v.w});
        },
        action);
    if (t.id != id) return false;
    if (!(t.replaced & kOnUpdate)) t.onUpdate = std::move(action);
    return t.owner.IsAlive();
}

void TweenPool::Cancel(uint32_t slot, uint64_t id, bool callOnComplete) {
    if (id == 0 || slot >= _size || At(slot).id != id) return;
    Tween& t = At(slot);
    // A tween whose owner is gone is dropped without its callbacks, even when asked for them.
    std::function<void()> completion = callOnComplete && t.owner ? std::move(t.onComplete) : nullptr;
    Release(slot);
    if (completion) completion();
}

void TweenPool::Complete(uint32_t slot) {
    std::function<void()> completion = std::move(At(slot).onComplete);
    Release(slot);
    if (completion) completion();
}

bool TweenPool::Start(uint32_t slot, uint64_t id) {
    Tween& t = At(slot);
    t.started = true;
    if (!t.hasFrom) t.from = ReadTarget(t);
    if (t.target == TweenTarget::AroundWorld) t.startRotation = t.transform->Rotation();
    if (t.target == TweenTarget::AroundLocal) t.startRotation = t.transform->LocalRotation();
    return CallAction(slot, id, &Tween::onStart, kOnStart);
}

bool TweenPool::ApplyAndReport(uint32_t slot, uint64_t id, float ratio) {
    Tween& t = At(slot);
    const Vector4 value = Blend(t.from, t.to, EasedFraction(t, ratio));
    WriteTarget(t, value);
    return CallUpdate(slot, id, value);
}

void TweenPool::EndLeg(uint32_t slot, uint64_t id, bool forward, double overshoot) {
    Tween& t = At(slot);
    if (t.legsLeft > 0 && --t.legsLeft == 0) {
        Complete(slot);
        return;
    }
    // The time past the end carries into the next leg, but never past a whole leg: one leg end a frame.
    const double duration = t.duration;
    overshoot = duration > 0 ? std::fmod(overshoot, duration) : 0.0;
    const bool nextForward = t.loop == TweenLoop::PingPong ? !forward : forward;
    if (t.loop == TweenLoop::PingPong) t.direction = -t.direction;
    t.passed = nextForward ? overshoot : duration - overshoot;
    if (t.completeOnRepeat) CallAction(slot, id, &Tween::onComplete, kOnComplete);
}

void TweenPool::Advance(double gameDelta, double unscaledDelta, long frame) {
    // _size may grow while we go (callbacks create tweens); those are made this frame and wait for the next.
    for (uint32_t i = 0; i < _size; ++i) {
        Tween& t = At(i);
        if (t.id == 0 || t.createdFrame >= frame) continue;
        if (!t.owner) {
            Release(i);
            continue;
        }
        if (t.direction == 0.f) continue;
        const uint64_t id = t.id;
        double dt = t.ignoreTimeScale ? unscaledDelta : gameDelta;
        if (!t.started) {
            t.delayLeft -= dt;
            if (t.delayLeft > kTimeTolerance) continue;
            dt = Slack(-t.delayLeft);  // the rest of the frame after the delay ran out
            t.delayLeft = 0;
            if (!Start(i, id) || t.direction == 0.f) continue;  // its on-start may have paused it
        }
        const bool forward = t.direction > 0.f;
        t.passed += dt * t.direction;
        const double duration = t.duration;
        const bool legEnded =
            forward ? t.passed + kTimeTolerance >= duration : t.passed - kTimeTolerance <= 0.0;
        if (!legEnded) {
            ApplyAndReport(i, id, static_cast<float>(t.passed / duration));
            continue;
        }
        const double overshoot = Slack(forward ? t.passed - duration : -t.passed);
        t.passed = forward ? duration : 0.0;
        if (!ApplyAndReport(i, id, forward ? 1.f : 0.f)) continue;
        EndLeg(i, id, forward, overshoot);
    }
}

}  // namespace tidepool::engine

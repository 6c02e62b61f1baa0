/*
 * Turns each request for a move, rotation, scale, value, timer or delayed call into a TweenSpec
 * and has the pool create a tween from it. The factories go through Make, which stamps the tween
 * with the world's current frame. AfterUpdate then steps the pool by the same world clock, so a
 * new tween waits for a later frame. Calls on a whole object collect handles to its tweens from
 * the pool first, then act on each handle.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenPool.h"

namespace tidepool::engine {

namespace {

// A single-axis target travels in x, whatever the axis: MoveY to 5 gives component 1 and to (5, 0,
// 0, 0), and the pool puts x back into y when it writes. hasFrom stays false, so the start value
// is read when the tween starts, not here.
TweenSpec TransformSpec(TweenTarget target, int component, Vector4 to, float duration) {
    TweenSpec spec;
    spec.target = target;
    spec.component = component;
    spec.valueType = component >= 0 ? TweenValueType::Float : TweenValueType::Float3;
    spec.to = to;
    spec.duration = duration;
    return spec;
}
TweenSpec VectorSpec(TweenTarget target, Vector3 to, float duration) {
    return TransformSpec(target, -1, Vector4(to, 0), duration);
}
TweenSpec AxisSpec(TweenTarget target, int component, float to, float duration) {
    return TransformSpec(target, component, Vector4(to, 0, 0, 0), duration);
}

// The tweened value is an angle, not a rotation: with 90 degrees and a linear ease, halfway
// applies 45 degrees to the rotation saved at the start. The axis is normalised because the pool
// passes it straight to glm::angleAxis, which needs unit length.
TweenSpec AroundSpec(TweenTarget target, Vector3 axis, float degrees, float duration) {
    TweenSpec spec;
    spec.target = target;
    spec.valueType = TweenValueType::Float;
    spec.hasFrom = true;  // from 0 degrees: the rotation at the start
    spec.to = Vector4(degrees, 0, 0, 0);
    spec.axis = Vec3::Normalized(axis);
    spec.duration = duration;
    return spec;
}

// The target stays None, so the pool writes to no transform.
TweenSpec ValueSpec(TweenValueType type, Vector4 from, Vector4 to, float duration) {
    TweenSpec spec;
    spec.valueType = type;
    spec.from = from;
    spec.hasFrom = true;
    spec.to = to;
    spec.duration = duration;
    return spec;
}

// The order must match CallUpdate, which rebuilds the Color from x, y, z and w.
Vector4 Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// The pool must be held by a shared_ptr: its handles are built from weak_from_this, which would be
// empty otherwise.
TweenSystem::TweenSystem(World& world) : WorldSystem(world), _pool(std::make_shared<TweenPool>()) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::AfterUpdate() {
    const FrameTime& time = world().Time();
    // Both deltas go in because each tween picks its own by ignoreTimeScale.
    _pool->Advance(time.DeltaTimeExact(), time.UnscaledDeltaTimeExact(), time.FrameCount());
}

TweenHandle TweenSystem::Make(GameObject& owner, const TweenSpec& spec) {
    return _pool->Create(owner, spec, world().Time().FrameCount());
}

TweenHandle TweenSystem::Move(GameObject& owner, Vector3 to, float duration) {
    return Make(owner, VectorSpec(TweenTarget::Position, to, duration));
}
TweenHandle TweenSystem::MoveLocal(GameObject& owner, Vector3 to, float duration) {
    return Make(owner, VectorSpec(TweenTarget::LocalPosition, to, duration));
}
TweenHandle TweenSystem::MoveX(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::Position, 0, to, duration));
}
TweenHandle TweenSystem::MoveY(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::Position, 1, to, duration));
}
TweenHandle TweenSystem::MoveZ(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::Position, 2, to, duration));
}
TweenHandle TweenSystem::MoveLocalX(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalPosition, 0, to, duration));
}
TweenHandle TweenSystem::MoveLocalY(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalPosition, 1, to, duration));
}
TweenHandle TweenSystem::MoveLocalZ(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalPosition, 2, to, duration));
}
// Angles blend as plain numbers, not by the shortest way: from 350 to 10, a linear ease passes
// through 180 halfway.
TweenHandle TweenSystem::Rotate(GameObject& owner, Vector3 eulerTo, float duration) {
    return Make(owner, VectorSpec(TweenTarget::Euler, eulerTo, duration));
}
TweenHandle TweenSystem::RotateLocal(GameObject& owner, Vector3 eulerTo, float duration) {
    return Make(owner, VectorSpec(TweenTarget::LocalEuler, eulerTo, duration));
}
// Each step sets the whole rotation from the one saved at the start, so other turns made to the
// object meanwhile are overwritten.
TweenHandle TweenSystem::RotateAround(GameObject& owner, Vector3 axis, float degrees, float duration) {
    return Make(owner, AroundSpec(TweenTarget::AroundWorld, axis, degrees, duration));
}
TweenHandle TweenSystem::RotateAroundLocal(GameObject& owner, Vector3 axis, float degrees, float duration) {
    return Make(owner, AroundSpec(TweenTarget::AroundLocal, axis, degrees, duration));
}
TweenHandle TweenSystem::Scale(GameObject& owner, Vector3 to, float duration) {
    return Make(owner, VectorSpec(TweenTarget::LocalScale, to, duration));
}
TweenHandle TweenSystem::ScaleX(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalScale, 0, to, duration));
}
TweenHandle TweenSystem::ScaleY(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalScale, 1, to, duration));
}
TweenHandle TweenSystem::ScaleZ(GameObject& owner, float to, float duration) {
    return Make(owner, AxisSpec(TweenTarget::LocalScale, 2, to, duration));
}

TweenHandle TweenSystem::Value(GameObject& owner, float from, float to, float duration,
                               std::function<void(float)> onUpdate) {
    TweenHandle h = Make(owner, ValueSpec(TweenValueType::Float, {from, 0, 0, 0}, {to, 0, 0, 0}, duration));
    // An empty function is not passed on: the pool tests only which alternative the variant holds,
    // so a stored empty one would count as set and throw when called.
    if (onUpdate) h.SetOnUpdate(std::move(onUpdate));
    return h;
}
TweenHandle TweenSystem::Value(GameObject& owner, Vector2 from, Vector2 to, float duration,
                               std::function<void(Vector2)> onUpdate) {
    TweenHandle h = Make(owner, ValueSpec(TweenValueType::Float2, {from, 0, 0}, {to, 0, 0}, duration));
    if (onUpdate) h.SetOnUpdate(std::move(onUpdate));
    return h;
}
TweenHandle TweenSystem::Value(GameObject& owner, Vector3 from, Vector3 to, float duration,
                               std::function<void(Vector3)> onUpdate) {
    TweenHandle h = Make(owner, ValueSpec(TweenValueType::Float3, {from, 0}, {to, 0}, duration));
    if (onUpdate) h.SetOnUpdate(std::move(onUpdate));
    return h;
}
TweenHandle TweenSystem::Value(GameObject& owner, Color from, Color to, float duration,
                               std::function<void(Color)> onUpdate) {
    TweenHandle h = Make(owner, ValueSpec(TweenValueType::Rgba, Pack(from), Pack(to), duration));
    if (onUpdate) h.SetOnUpdate(std::move(onUpdate));
    return h;
}

// Running from 0 to 1 makes the blended value equal the eased fraction: a linear 2 s timer reports
// 0.25 after 0.5 s.
TweenHandle TweenSystem::Timer(GameObject& owner, float duration, std::function<void(float)> onUpdate) {
    return Value(owner, 0.f, 1.f, duration, std::move(onUpdate));
}

// The delay is the tween's duration, not its start delay. Even a zero or negative delay waits for
// a later frame's Advance, so action does not run inside this call.
TweenHandle TweenSystem::DelayedCall(GameObject& owner, float delay, std::function<void()> action) {
    TweenHandle h = Timer(owner, delay);
    h.SetOnComplete(std::move(action));
    return h;
}

void TweenSystem::Cancel(GameObject& owner, bool callOnComplete) {
    // Only the tweens there were when asked: a completion that makes a new tween on the object keeps it.
    for (const TweenHandle& h : _pool->OwnedBy(owner)) h.Cancel(callOnComplete);
}

// Paused tweens and those still waiting out a delay count too.
bool TweenSystem::IsTweening(const GameObject& owner) const {
    return _pool->AnyOwnedBy(owner);
}

void TweenSystem::Pause(GameObject& owner) {
    for (const TweenHandle& h : _pool->OwnedBy(owner)) h.Pause();
}

void TweenSystem::Resume(GameObject& owner) {
    for (const TweenHandle& h : _pool->OwnedBy(owner)) h.Resume();
}

// Walks every slot the pool has handed out, so the cost follows peak use, not the number returned.
size_t TweenSystem::ActiveCount() const {
    return _pool->ActiveCount();
}

}  // namespace tidepool::engine

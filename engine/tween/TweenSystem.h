#pragma once

#include <functional>
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"

namespace tidepool::engine {

class GameObject;
class TweenPool;
struct TweenSpec;

// The world's tweens: moves, rotations, scales, value tweens, timers and delayed calls, stepped once a frame
// after Update and the frame's routines (world.System<TweenSystem>()).
//
// Every tween belongs to a game object and dies with it: once the owner is destroyed the tween is dropped
// without any of its callbacks. Deactivating the owner does not stop it. Transform tweens drive their owner's
// transform; value tweens, timers and delayed calls only report to their callbacks.
//
// Timing: a tween's clock starts in the frame it is made. It first advances in the next frame, by that
// frame's delta (game time, or unscaled time with SetIgnoreTimeScale), so a 0.5 s tween or delayed call made
// in frame N ends in frame N + 30 at 60 frames a second, exactly when a routine waiting Seconds{0.5} made in
// the same frame resumes. The delay runs on the same clock, and the part of a frame left over when the delay
// runs out already counts towards the tween. A tween with no duration ends in its first frame. Tweens made
// by a tween's callback wait for the next frame too. Time scale 0 stops game-time tweens where they are;
// they still report their unchanged value every frame.
//
// Transform tweens read their from value when they start (after the delay) unless SetFrom gave one. Euler
// rotations interpolate each angle from the angles read (0..360) to the target as written, so a target
// several turns away spins that many turns. Rotations about an axis add degrees to the rotation the object
// had at the start (about a world axis, or an axis in the object's own frame), and end exactly there for the
// eases that return to the start. Single-axis moves and scales leave the other two axes to whoever moves
// them.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    int Order() const override { return SystemOrder::Tweens; }
    void AfterUpdate() override;

    TweenHandle Move(GameObject& owner, Vector3 to, float duration);
    TweenHandle MoveLocal(GameObject& owner, Vector3 to, float duration);
    TweenHandle MoveX(GameObject& owner, float to, float duration);
    TweenHandle MoveY(GameObject& owner, float to, float duration);
    TweenHandle MoveZ(GameObject& owner, float to, float duration);
    TweenHandle MoveLocalX(GameObject& owner, float to, float duration);
    TweenHandle MoveLocalY(GameObject& owner, float to, float duration);
    TweenHandle MoveLocalZ(GameObject& owner, float to, float duration);
    // To Euler angles in degrees (world, or relative to the parent).
    TweenHandle Rotate(GameObject& owner, Vector3 eulerTo, float duration);
    TweenHandle RotateLocal(GameObject& owner, Vector3 eulerTo, float duration);
    // By degrees about an axis through the object's pivot: a world axis, or one in the object's own frame.
    TweenHandle RotateAround(GameObject& owner, Vector3 axis, float degrees, float duration);
    TweenHandle RotateAroundLocal(GameObject& owner, Vector3 axis, float degrees, float duration);
    // Local scale.
    TweenHandle Scale(GameObject& owner, Vector3 to, float duration);
    TweenHandle ScaleX(GameObject& owner, float to, float duration);
    TweenHandle ScaleY(GameObject& owner, float to, float duration);
    TweenHandle ScaleZ(GameObject& owner, float to, float duration);

    TweenHandle Value(GameObject& owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate = {});
    TweenHandle Value(GameObject& owner, Vector2 from, Vector2 to, float duration,
                      std::function<void(Vector2)> onUpdate = {});
    TweenHandle Value(GameObject& owner, Vector3 from, Vector3 to, float duration,
                      std::function<void(Vector3)> onUpdate = {});
    TweenHandle Value(GameObject& owner, Color from, Color to, float duration,
                      std::function<void(Color)> onUpdate = {});
    // Reports only its progress, 0 to 1 (eased), to on-update; a repeating timer with SetLoopClamp.
    TweenHandle Timer(GameObject& owner, float duration, std::function<void(float)> onUpdate = {});
    // Calls action after delay seconds: a tween of that duration whose completion is the action, so Time(),
    // SetTime(), loops and Cancel(true) work on it as on any tween.
    TweenHandle DelayedCall(GameObject& owner, float delay, std::function<void()> action);

    // Every tween the object owns (not its children's).
    void Cancel(GameObject& owner, bool callOnComplete = false);
    bool IsTweening(const GameObject& owner) const;
    void Pause(GameObject& owner);
    void Resume(GameObject& owner);
    size_t ActiveCount() const;

private:
    TweenHandle Make(GameObject& owner, const TweenSpec& spec);

    std::shared_ptr<TweenPool> _pool;
};

}  // namespace tidepool::engine

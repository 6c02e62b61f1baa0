#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace tidepool::engine {

// What a tween drives, and the type of value it reports.
enum class TweenTarget : uint8_t {
    None,           // value tweens, timers and delayed calls: only the callbacks see the value
    Position,       // world position
    LocalPosition,  // position relative to the parent
    Euler,          // world Euler angles, degrees
    LocalEuler,     // local Euler angles, degrees
    AroundWorld,    // degrees about an axis in world space, added to the rotation at the start
    AroundLocal,    // degrees about an axis in the object's own space, added to the rotation at the start
    LocalScale,
};
enum class TweenValueType : uint8_t { Float, Float2, Float3, Rgba };
enum class TweenLoop : uint8_t { Once, Clamp, PingPong };

// What to make: see TweenSystem's factories.
struct TweenSpec {
    TweenTarget target = TweenTarget::None;
    int component = -1;  // 0..2 for a single-axis move or scale, -1 for all three
    TweenValueType valueType = TweenValueType::Float;
    Vector4 from{0};
    bool hasFrom = false;  // otherwise read from the transform when the tween starts
    Vector4 to{0};
    Vector3 axis{0, 1, 0};
    float duration = 0;
};

// Storage and stepping of a world's tweens. The TweenSystem owns it; handles reach it through a weak
// pointer, so a handle that outlives its world simply reads as not active.
//
// Slots live in fixed chunks that never move, and a tween's callbacks are taken out of their slot while
// they run: a callback may create, cancel or re-time any tween, its own included, without pulling the floor
// from under the code that called it.
class TweenPool : public std::enable_shared_from_this<TweenPool> {
public:
    using UpdateCallback =
        std::variant<std::monostate, std::function<void()>, std::function<void(float)>,
                     std::function<void(Vector2)>, std::function<void(Vector3)>, std::function<void(Color)>>;

    // Callback slots, as bits, so a callback replaced while it runs is not put back afterwards.
    enum CallbackBit : uint8_t { kOnStart = 1, kOnUpdate = 2, kOnComplete = 4 };

    struct Tween {
        uint64_t id = 0;  // 0: a free slot
        Ref<GameObject> owner;
        Transform* transform = nullptr;  // the owner's; valid while the owner lives
        long createdFrame = 0;
        double passed = 0;     // seconds along the leg, 0 at the from end
        double delayLeft = 0;  // seconds still to wait before the start
        float duration = 0;
        float direction = 1;
        float pausedDirection = 1;
        int legsLeft = 1;  // legs still to play; -1 forever
        Vector4 from{0};
        Vector4 to{0};
        Quaternion startRotation{1, 0, 0, 0};
        Vector3 axis{0, 1, 0};  // normalised, or zero
        TweenTarget target = TweenTarget::None;
        int8_t component = -1;
        TweenValueType valueType = TweenValueType::Float;
        Ease ease = Ease::Linear;
        TweenLoop loop = TweenLoop::Once;
        bool hasFrom = false;
        bool started = false;
        bool ignoreTimeScale = false;
        bool completeOnRepeat = false;
        uint8_t replaced = 0;  // CallbackBit set by a setter since the callback was taken out to run
        std::shared_ptr<const AnimationCurve> curve;
        std::function<void()> onStart;
        UpdateCallback onUpdate;
        std::function<void()> onComplete;
    };

    static constexpr double kTimeTolerance = 1e-6;  // the same slack the routine scheduler allows

    TweenHandle Create(GameObject& owner, const TweenSpec& spec, long frame);
    // The tween a handle names, while it runs under that id and its owner lives.
    Tween* Find(uint32_t slot, uint64_t id);
    // Stops a tween; with callOnComplete its completion runs (once: not again if it is the one running).
    void Cancel(uint32_t slot, uint64_t id, bool callOnComplete);
    // Advances every tween made before this frame by the frame's game or unscaled time.
    void Advance(double gameDelta, double unscaledDelta, long frame);

    // Handles of the tweens an object owns, in slot order.
    std::vector<TweenHandle> OwnedBy(const GameObject& owner);
    bool AnyOwnedBy(const GameObject& owner) const;
    size_t ActiveCount() const;

    static void AddOnComplete(Tween& tween, std::function<void()> action);

private:
    static constexpr uint32_t kChunkSize = 256;

    Tween& At(uint32_t slot) { return _chunks[slot / kChunkSize][slot % kChunkSize]; }
    const Tween& At(uint32_t slot) const { return _chunks[slot / kChunkSize][slot % kChunkSize]; }
    uint32_t Allocate();
    void Release(uint32_t slot);
    bool Start(uint32_t slot, uint64_t id);
    bool ApplyAndReport(uint32_t slot, uint64_t id, float ratio);
    void EndLeg(uint32_t slot, uint64_t id, bool forward, double overshoot);
    void Complete(uint32_t slot);
    bool CallAction(uint32_t slot, uint64_t id, std::function<void()> Tween::*member, uint8_t bit);
    bool CallUpdate(uint32_t slot, uint64_t id, const Vector4& value);
    TweenHandle HandleFor(uint32_t slot);

    std::vector<std::unique_ptr<Tween[]>> _chunks;
    uint32_t _size = 0;  // slots in use or freed; the rest of the last chunk is untouched
    std::vector<uint32_t> _free;
    uint64_t _nextId = 1;
};

}  // namespace tidepool::engine

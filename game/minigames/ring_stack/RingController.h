#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/TweenWrapper.h"
#include "game/minigames/ring_stack/RingColors.h"

namespace tidepool::minigames::ring_stack {

class PolesController;
class RingStackMiniGameManager;

// One ring. Picked up from its pole it rises to the pole's control point and follows its target (the
// finger, then the control point of the pole it will land on) with a critically damped spring; while it is
// carried it keeps looking for the nearest pole and shows the ghost on it when the ring may land there.
// Let go, it glides above that pole and drops onto it with a bounce, or back to where it was.
//
// Life of a ring: resting -> carried (selected, not released) -> gliding (selected, released) -> landing
// tween -> resting on the target, or back home.
class RingController final : public engine::Behaviour {
public:
    static constexpr float kSmoothDampTime = 0.06f;
    static constexpr float kArrivalDistance = 0.01f;
    static constexpr float kLandingSeconds = 0.6f;
    static constexpr float kLandingHapticDelay = 0.18f;
    static constexpr float kVictoryHopHeight = 4.f;
    static constexpr float kVictoryHopUpSeconds = 0.1f;
    static constexpr float kVictoryHopDownSeconds = 0.6f;
    static constexpr float kInitialSearchDistance = 2147483648.f;  // 2^31

    RingController(RingColors color, RingStackMiniGameManager& manager);

    // Picks the ring up from currentPole towards raiseTransform; nothing while moves are locked. Locks them
    // until this ring has landed.
    void Raise(engine::Transform& raiseTransform, PolesController& currentPole);
    // The finger let go: glide to the target pole's control point, then land.
    void Release();
    // Where the ring heads while it is selected.
    void Move(engine::Vector3 position) { _targetMovementPosition = position; }
    // Above the target: drop onto it (or back home) and hand the ring over when the drop ends.
    void MoveRingToInitPosition();
    // Picks the pole the ring would land on now: the nearest pole decides, the ring goes there if it may,
    // else back home. Does nothing once the finger has let go.
    void CheckWhichStackIsClosestOne();
    // The victory hop: straight up, then back with a bounce.
    void LevelCompletedMovement();

    // The ring reads and writes its manager's input lock.
    bool MoveEnabled() const;
    void SetMoveEnabled(bool enabled);

    RingColors RingColor() const { return ringColor; }
    bool IsSelected() const { return _isSelected; }
    bool IsReleased() const { return _isReleased; }
    bool IsLanding() const { return _tween.HasActiveTween(); }
    PolesController* TargetPole() const { return _targetPole.get(); }
    PolesController* CurrentPole() const { return _currentPole.get(); }
    engine::Vector3 TargetMovementPosition() const { return _targetMovementPosition; }

protected:
    void Update() override;

private:
    void OnLanded();

    RingColors ringColor;
    engine::Ref<RingStackMiniGameManager> _manager;
    bool _isSelected = false;
    bool _isReleased = true;
    engine::Vector3 _initialPosition{0};
    engine::Vector3 _targetMovementPosition{0};
    engine::Vector3 _targetLastPosition{0};
    std::function<void()> _moveCallback;
    engine::Vector3 velocity{0};
    engine::Ref<PolesController> _targetPole;
    engine::Ref<PolesController> _currentPole;
    core::TweenWrapper _tween;
    core::TweenWrapper _levelCompletedTween;
};

}  // namespace tidepool::minigames::ring_stack

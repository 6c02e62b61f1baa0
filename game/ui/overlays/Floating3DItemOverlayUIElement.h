#pragma once

#include <functional>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Types.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class SphereCollider;
}

namespace tidepool::ui {

// The borders of the visible rectangle, as flags.
enum class Edges { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

// A bubble that drifts across the visible rectangle of the bubble stage (Floating3DItemOverlayUIsHandler) in
// legs, one after another, until it is stopped: either from border to border (bouncing, never on the border
// it touched last) or between random points inside. Every leg runs on unscaled time, so a bubble keeps
// drifting while the game clock is stopped. A press on its collider is a tap on the item.
class Floating3DItemOverlayUIElement : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    static constexpr float kDefaultSpeed = 1.f;

    // Scene set-up. The collider's width keeps the border points that far (half of it) inside the border.
    void SetFloating(engine::SphereCollider* collider, float speed, engine::AnimationCurve movementCurve,
                     bool onlyBounceFromEdges);

    void StartFloating();
    void StopFloating();
    // Stops and hides the item.
    void Disable();
    // One leg to position at the item's speed (or customSpeed, world units per second); onComplete on
    // arrival.
    void FloatToPosition(engine::Vector3 position, engine::Ease ease, std::optional<float> customSpeed,
                         std::function<void()> onComplete);
    void FloatToPosition(engine::Vector3 position, const engine::AnimationCurve& curve,
                         std::optional<float> customSpeed, std::function<void()> onComplete);
    // One leg to the next point of the floating mode, with the movement curve.
    void FloatToRandomPosition(std::function<void()> onComplete);
    engine::Vector3 GetRandomPointOnEdgesOfRectangle();
    engine::Vector3 GetRandomPointInRectangle();

    void OnPointerDown(engine::PointerEventData& eventData) override;

    bool IsFloating() const { return _tweenWrapper.HasActiveTween(); }
    Edges LastContactEdge() const { return _lastContactEdge; }
    // Half the collider's world width: how far border points stay inside the border.
    float EdgeInset() const;

protected:
    virtual void OnTappedOnTheItem() = 0;
    // The end of every border-to-border leg.
    virtual void OnHitToBorder() = 0;

private:
    engine::TweenHandle StartLeg(engine::Vector3 position, std::optional<float> customSpeed,
                                 std::function<void()> onComplete);
    void FloatNextLeg();

    float _speed = kDefaultSpeed;
    engine::AnimationCurve _movementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::SphereCollider> _collider;
    bool _onlyBounceFromEdges = true;
    core::TweenWrapper _tweenWrapper;
    std::function<engine::Vector3()> _getRandomPos;
    Edges _lastContactEdge = Edges::None;
};

}  // namespace tidepool::ui

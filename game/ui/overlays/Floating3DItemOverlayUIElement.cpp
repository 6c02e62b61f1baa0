/*
 * Moves a bubble by chaining tweens: StartFloating picks a source of target points, and
 * FloatNextLeg asks it for a point, starts a tween there and repeats on arrival. Random legs and
 * explicit FloatToPosition calls all pass through StartLeg, which keeps the tween in
 * _tweenWrapper, so cancelling the wrapper also ends the chain. Targets come from the static
 * corners of Floating3DItemOverlayUIsHandler; until its Initialize has run both corners are zero
 * and the points collapse around the world origin.
 */
#include "game/ui/overlays/Floating3DItemOverlayUIElement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"

namespace tidepool::ui {
namespace {

// The border a draw prefers, and the one taken instead when the preferred one was touched last.
Edges PreferredEdge(int q, int p) {
    if (q == 0) return p == 0 ? Edges::Bottom : Edges::Top;
    return p == 0 ? Edges::Right : Edges::Left;
}

// Maps each border to one on the other axis and never to itself, so a single substitution is
// enough to avoid a repeat.
Edges AlternativeEdge(Edges edge) {
    switch (edge) {
        case Edges::Bottom:
            return Edges::Right;
        case Edges::Top:
            return Edges::Left;
        case Edges::Right:
            return Edges::Bottom;
        case Edges::Left:
            return Edges::Top;
        case Edges::None:
            break;
    }
    return edge;
}

}  // namespace

void Floating3DItemOverlayUIElement::SetFloating(engine::SphereCollider* collider, float speed,
                                                 engine::AnimationCurve movementCurve,
                                                 bool onlyBounceFromEdges) {
    _collider = engine::Ref<engine::SphereCollider>(collider);
    _speed = speed;
    _movementCurve = std::move(movementCurve);
    _onlyBounceFromEdges = onlyBounceFromEdges;
}

void Floating3DItemOverlayUIElement::StartFloating() {
    gameObject().SetActive(true);
    // Comes after the activation because a subclass may start floating from OnEnable, as the key
    // bubble does through ResetBubble; that leg is dropped here so that one chain runs, not two.
    _tweenWrapper.Cancel();
    if (_onlyBounceFromEdges)
        _getRandomPos = [this] { return GetRandomPointOnEdgesOfRectangle(); };
    else
        _getRandomPos = [this] { return GetRandomPointInRectangle(); };
    FloatNextLeg();
}

void Floating3DItemOverlayUIElement::FloatNextLeg() {
    FloatToRandomPosition([this] {
        // The next leg starts before the border hook runs, so a hook that calls StopFloating
        // cancels the new leg and not the finished one.
        FloatNextLeg();
        if (_onlyBounceFromEdges) OnHitToBorder();
    });
}

void Floating3DItemOverlayUIElement::StopFloating() {
    // Leaves the object active, unlike Disable, so that a pop animation can still play where the
    // bubble stopped.
    _tweenWrapper.Cancel();
}

void Floating3DItemOverlayUIElement::Disable() {
    _tweenWrapper.Cancel();
    gameObject().SetActive(false);
}

void Floating3DItemOverlayUIElement::FloatToPosition(engine::Vector3 position, engine::Ease ease,
                                                     std::optional<float> customSpeed,
                                                     std::function<void()> onComplete) {
    StartLeg(position, customSpeed, std::move(onComplete)).SetEase(ease);
}

void Floating3DItemOverlayUIElement::FloatToPosition(engine::Vector3 position,
                                                     const engine::AnimationCurve& curve,
                                                     std::optional<float> customSpeed,
                                                     std::function<void()> onComplete) {
    StartLeg(position, customSpeed, std::move(onComplete)).SetEase(curve);
}

engine::TweenHandle Floating3DItemOverlayUIElement::StartLeg(engine::Vector3 position,
                                                             std::optional<float> customSpeed,
                                                             std::function<void()> onComplete) {
    const float speed = customSpeed.value_or(_speed);
    const float distance = engine::Vec3::Distance(transform().Position(), position);
    // Constant speed, so longer legs take longer: 3 units at speed 1.5 last 2 seconds. A speed of
    // zero or below gives duration 0 instead of a division by zero or a negative time.
    const float duration = speed > 0.f ? distance / speed : 0.f;
    engine::TweenHandle leg = world().System<engine::TweenSystem>().Move(gameObject(), position, duration);
    leg.SetIgnoreTimeScale(true);
    if (onComplete) leg.SetOnComplete(std::move(onComplete));
    _tweenWrapper = core::TweenWrapper::GetWrapped(leg, gameObject());
    // The handle goes back to the FloatToPosition overloads, which differ only in the kind of ease
    // they set on it.
    return leg;
}

void Floating3DItemOverlayUIElement::FloatToRandomPosition(std::function<void()> onComplete) {
    // Before the first StartFloating no source is chosen, and the target is a point inside the
    // rectangle whatever the bounce setting says.
    const engine::Vector3 target = _getRandomPos ? _getRandomPos() : GetRandomPointInRectangle();
    FloatToPosition(target, _movementCurve, std::nullopt, std::move(onComplete));
}

engine::Vector3 Floating3DItemOverlayUIElement::GetRandomPointInRectangle() {
    const engine::Vector3 topLeft = Floating3DItemOverlayUIsHandler::ViewportTopLeft();
    const engine::Vector3 bottomRight = Floating3DItemOverlayUIsHandler::ViewportBottomRight();
    engine::RandomSource& random = world().Random();
    const float x = random.Range(topLeft.x, bottomRight.x);
    // World y grows upwards, so the bottom corner is the lower bound.
    const float y = random.Range(bottomRight.y, topLeft.y);
    return {x, y, topLeft.z};
}

float Floating3DItemOverlayUIElement::EdgeInset() const {
    const engine::SphereCollider* collider = _collider.get();
    if (!collider) return 0.f;
    const engine::Vector3 scale = collider->transform().LossyScale();
    // A sphere stretched unevenly is measured by its widest axis, and mirrored (negative) scales
    // count by size: radius 0.5 at scale (2, 1, -1) gives an inset of 1.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return collider->Radius() * largest;
}

engine::Vector3 Floating3DItemOverlayUIElement::GetRandomPointOnEdgesOfRectangle() {
    const engine::Vector3 t = Floating3DItemOverlayUIsHandler::ViewportTopLeft();
    const engine::Vector3 b = Floating3DItemOverlayUIsHandler::ViewportBottomRight();
    engine::RandomSource& random = world().Random();
    const float r = random.Value();
    const float h = EdgeInset();
    // The draw's digits pick the border: its thousandths' parity and its hundredths' parity.
    const int p = static_cast<int>(r * 1000.f) % 2;
    // For r = 0.1234, p is 123 % 2 = 1 and q is 12 % 2 = 0, so Top is preferred, and Left is taken
    // if Top was the last border.
    const int q = static_cast<int>(r * 100.f) % 2;
    Edges edge = PreferredEdge(q, p);
    if (edge == _lastContactEdge) edge = AlternativeEdge(edge);

    engine::Vector3 point{0, 0, b.z};
    switch (edge) {
        case Edges::Left:
        case Edges::Right:
            point.x = edge == Edges::Left ? t.x + h : b.x - h;
            // Both ends are drawn in by the inset too, which keeps the bubble out of the corners:
            // with y from -3 to 3 and h = 0.5 the draw runs from -2.5 to 2.5.
            point.y = random.Range(b.y + h, t.y - h);
            break;
        case Edges::Top:
        case Edges::Bottom:
            point.y = edge == Edges::Bottom ? b.y + h : t.y - h;
            point.x = random.Range(t.x + h, b.x - h);
            break;
        case Edges::None:
            break;
    }
    // Recorded when the leg is planned, not on arrival. The next draw happens on arrival, when
    // this is the border just reached.
    _lastContactEdge = edge;
    return point;
}

void Floating3DItemOverlayUIElement::OnPointerDown(engine::PointerEventData&) {
    OnTappedOnTheItem();
}

}  // namespace tidepool::ui

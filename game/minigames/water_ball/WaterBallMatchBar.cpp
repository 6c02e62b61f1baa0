/*
 * Runs one round of a timing bar: it brings the bar in with a zone of a given width, slides an
 * indicator between the ends and turns a tap into a verdict for the manager. Enable lays the bar
 * out and, when its animation ends, starts the tween and opens the input. TweenMoved then follows
 * the indicator and switches timer, colour and haptics at the zone's edges. OnClick closes the
 * input and reports. SetParts and Initialize must come first, since Enable and Disable return at
 * once without a manager.
 */
#include "game/minigames/water_ball/WaterBallMatchBar.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"

namespace tidepool::minigames::water_ball {

void WaterBallMatchBar::SetParts(const Parts& parts) {
    _visual = parts.visual;
    _indicator = parts.indicator;
    _indicatorRenderer = parts.indicatorRenderer;
    _zone = parts.zone;
    _indicatorRed = parts.indicatorRed;
    _indicatorGreen = parts.indicatorGreen;
    _indicatorLeftX = parts.indicatorLeftX;
    _indicatorRightX = parts.indicatorRightX;
}

void WaterBallMatchBar::Initialize(WaterBallMiniGameManager& manager) {
    _waterBallMiniGameManager = manager;
    _animator = GetComponent<engine::Animator>();
    if (engine::GameObject* visual = _visual.get()) visual->SetActive(false);
}

bool WaterBallMatchBar::IsShown() const {
    const engine::GameObject* visual = _visual.get();
    return visual && visual->ActiveSelf();
}

float WaterBallMatchBar::IndicatorX() const {
    const engine::GameObject* indicator = _indicator.get();
    return indicator ? indicator->transform().LocalPosition().x : 0.f;
}

engine::Color WaterBallMatchBar::IndicatorColor() const {
    const engine::MeshRenderer* renderer = _indicatorRenderer.get();
    return renderer ? renderer->GetColor() : engine::Color::White();
}

void WaterBallMatchBar::Enable(int value, int moveCounter) {
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    if (!manager) return;
    // Taps during the entry animation are not judged; its end callback sets this back to true.
    _waitingForInput = false;
    // Cast before dividing, or 50 / 100 would be cut to 0; a value of 50 gives 0.5.
    _currentPercentage = static_cast<float>(value) / 100.f;
    _tween.Cancel();
    // The last bar's hide must not fall on this one.
    _disableEnd.Stop();
    // A start still pending from an earlier Enable would open the input before this bar has come
    // in.
    _enableEnd.Stop();

    // Back at the left end, outside the zone: red and at the normal pace.
    if (engine::GameObject* indicator = _indicator.get()) {
        engine::Vector3 position = indicator->transform().LocalPosition();
        position.x = _indicatorLeftX;
        indicator->transform().SetLocalPosition(position);
    }
    // A tap inside the zone leaves slowed true, and TweenMoved would then take the first step at
    // the left end for an exit.
    slowed = false;
    if (engine::MeshRenderer* renderer = _indicatorRenderer.get()) renderer->SetColor(_indicatorRed);
    if (engine::GameObject* zone = _zone.get()) {
        engine::Vector3 scale = zone->transform().LocalScale();
        // With ends at -10 and 10 and a value of 50 the width is 20 * 0.5 = 10, the edges are -5
        // and 5 and the centre is 0. The edges are the ends scaled towards local x 0, so ends
        // symmetric about 0 keep the zone in the middle.
        scale.x = (_indicatorRightX - _indicatorLeftX) * _currentPercentage;
        zone->transform().SetLocalScale(scale);
        engine::Vector3 position = zone->transform().LocalPosition();
        position.x = (ZoneLeft() + ZoneRight()) * 0.5f;
        zone->transform().SetLocalPosition(position);
    }
    if (engine::GameObject* visual = _visual.get()) visual->SetActive(true);

    _enableEnd = manager->PlayAnimationNamed(kEnableState, _animator.get(), [this, moveCounter] {
        StartIndicatorMovement(static_cast<float>(moveCounter) * kExtraTimePerMiss);
        _waitingForInput = true;
    });
}

void WaterBallMatchBar::StartIndicatorMovement(float time) {
    engine::GameObject* indicator = _indicator.get();
    if (!indicator) return;
    // Kept for TweenMoved, which needs it on entering the zone; the tween itself starts with
    // kPassTime because the indicator starts outside.
    extratime = time;
    _tween.Cancel();
    _tween = core::TweenWrapper::GetWrapped(world()
                                                .System<engine::TweenSystem>()
                                                .MoveLocalX(*indicator, _indicatorRightX, kPassTime)
                                                .SetLoopPingPong()
                                                .SetOnUpdate([this] { TweenMoved(); }),
                                            *indicator);
}

// slowed remembers the side of the edge seen at the last step, so each branch runs once per
// crossing and not on every update.
void WaterBallMatchBar::TweenMoved() {
    const bool inZone = IsIndicatorInGreen();
    if (inZone && !slowed) {
        core::VibrationManager::TriggerVibration({sdk::HapticTypes::LightImpact}, false, kVibrationFrequency,
                                                 false);
        // After 0, 1 or 2 misses extratime is 0, 0.5 or 1, which gives 1, 1.5 or 2 seconds here.
        _tween.SetTimer(extratime + kZonePassTime);
        if (engine::MeshRenderer* renderer = _indicatorRenderer.get()) renderer->SetColor(_indicatorGreen);
        slowed = true;
    } else if (!inZone && slowed) {
        core::VibrationManager::ReleaseVibration();
        _tween.SetTimer(kPassTime);
        if (engine::MeshRenderer* renderer = _indicatorRenderer.get()) renderer->SetColor(_indicatorRed);
        slowed = false;
    }
}

void WaterBallMatchBar::OnClick() {
    core::VibrationManager::ReleaseVibration();
    if (!_waitingForInput) return;
    _tween.Cancel();
    // Closed before the verdict goes out, so a second tap in the same round returns above.
    _waitingForInput = false;
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    if (!manager) return;
    // Tested first because the edges count as inside: at x = -5 with a zone from -5 to 5,
    // ThrownToLeft is true as well.
    if (IsIndicatorInGreen())
        manager->CurrentMatchCorrectTap();
    else if (ThrownToLeft())
        manager->CurrentMatchFalseTapLeft();
    else
        manager->CurrentMatchFalseTapRight();
}

void WaterBallMatchBar::Disable() {
    WaterBallMiniGameManager* manager = _waterBallMiniGameManager.get();
    if (!manager) return;
    // If the entry animation is still running, its end would start the indicator and reopen the
    // input on a bar that is leaving.
    _enableEnd.Stop();
    _disableEnd = manager->PlayAnimationNamed(kDisableState, _animator.get(), [this] {
        if (engine::GameObject* visual = _visual.get()) visual->SetActive(false);
    });
}

bool WaterBallMatchBar::IsIndicatorInGreen() const {
    const float x = IndicatorX();
    return ZoneLeft() <= x && x <= ZoneRight();
}

bool WaterBallMatchBar::ThrownToLeft() const {
    return IndicatorX() <= ZoneLeft();
}

}  // namespace tidepool::minigames::water_ball

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace tidepool::engine

namespace tidepool::minigames::water_ball {

class WaterBallMiniGameManager;

// The timing bar: an indicator slides from end to end and back without end, and the player taps while it is
// in the green middle zone. Inside the zone the indicator slows down (the more so the more throws have been
// missed), turns green and pulses light haptics; outside it moves at its normal pace and is red.
//
// The bar lives in the camera's frame; its local x runs from _indicatorLeftX to _indicatorRightX, and a zone
// of value percent is [_indicatorLeftX, _indicatorRightX] scaled by value / 100. Its animator plays
// "On_Enable" when the bar comes in and "On_Disable" when it goes.
class WaterBallMatchBar final : public engine::Behaviour {
public:
    static constexpr const char* kEnableState = "On_Enable";
    static constexpr const char* kDisableState = "On_Disable";
    // Seconds for one pass from end to end outside the zone; inside it the pass takes extratime more than
    // kZonePassTime.
    static constexpr float kPassTime = 1.5f;
    static constexpr float kZonePassTime = 1.f;
    // extratime per throw already missed.
    static constexpr float kExtraTimePerMiss = 0.5f;
    static constexpr float kVibrationFrequency = 1.f;

    // By the template's builder.
    struct Parts {
        engine::GameObject* visual = nullptr;  // shown and hidden with the bar
        engine::GameObject* indicator = nullptr;
        engine::MeshRenderer* indicatorRenderer = nullptr;
        engine::GameObject* zone = nullptr;  // the green zone, sized by Enable
        engine::Color indicatorRed = engine::Color::White();
        engine::Color indicatorGreen = engine::Color::White();
        float indicatorLeftX = -10;
        float indicatorRightX = 10;
    };
    void SetParts(const Parts& parts);
    // Takes the animator of its own object and hides the bar.
    void Initialize(WaterBallMiniGameManager& manager);

    // Brings the bar in with a zone of value percent; the indicator starts moving, and a tap is awaited,
    // once "On_Enable" has played. moveCounter is the number of throws missed so far.
    void Enable(int value, int moveCounter);
    void StartIndicatorMovement(float time);
    // The tap: judged only while one is awaited; every tap stops the zone's pulses.
    void OnClick();
    // Plays "On_Disable", then hides the bar.
    void Disable();

    bool IsIndicatorInGreen() const;
    bool ThrownToLeft() const;

    // What the bot and the tests may read.
    bool WaitingForInput() const { return _waitingForInput; }
    bool IsShown() const;
    bool Slowed() const { return slowed; }
    float IndicatorX() const;
    float ZoneLeft() const { return _indicatorLeftX * _currentPercentage; }
    float ZoneRight() const { return _indicatorRightX * _currentPercentage; }
    float IndicatorLeftX() const { return _indicatorLeftX; }
    float IndicatorRightX() const { return _indicatorRightX; }
    engine::Color IndicatorColor() const;
    // Seconds the indicator's current pass takes; 0 while it does not move.
    float PassTime() const { return _tween.HasActiveTween() ? _tween.Tween().Time() : 0.f; }
    engine::GameObject* Indicator() const { return _indicator.get(); }
    engine::GameObject* Zone() const { return _zone.get(); }

private:
    // The zone mode, on every step of the indicator.
    void TweenMoved();

    engine::Ref<WaterBallMiniGameManager> _waterBallMiniGameManager;
    engine::Ref<engine::GameObject> _visual;
    engine::Ref<engine::GameObject> _indicator;
    engine::Ref<engine::MeshRenderer> _indicatorRenderer;
    engine::Ref<engine::GameObject> _zone;
    engine::Color _indicatorRed = engine::Color::White();
    engine::Color _indicatorGreen = engine::Color::White();
    engine::Ref<engine::Animator> _animator;
    float _indicatorLeftX = -10;
    float _indicatorRightX = 10;
    float _currentPercentage = 0.5f;
    bool _waitingForInput = false;
    core::TweenWrapper _tween;
    bool slowed = false;
    float extratime = 0;
    engine::RoutineHandle _enableEnd;   // the start of the indicator when "On_Enable" ends
    engine::RoutineHandle _disableEnd;  // the hide when "On_Disable" ends
};

}  // namespace tidepool::minigames::water_ball

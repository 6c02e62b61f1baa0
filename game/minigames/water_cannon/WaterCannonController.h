#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class Animator;
class GameObject;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::core {
class UIInputEventHandler;
}

namespace tidepool::minigames::water_cannon {

// How far and how fast a cannon turns; the mini-games that use the cannon differ only here.
struct AimSettings {
    float clampValueX = 35.f;  // horizontal aim: -clampValueX .. +clampValueX degrees
    float clampValueYMin = -20.f;
    float clampValueYMax = 30.f;
    float distanceToAngleFactor = 0.4f;  // degrees per drag unit
};

// The water cannon the player sprays with: while a finger is down the jet shows and the aim follows the
// drag, relative to where the finger went down and to the aim the previous press left. Two pivots turn
// it, both by their local Euler y angle: the horizontal one about the cannon's up axis, the vertical one
// about the axis its mount lays down sideways (see WaterCannonBuilder.h), a larger vertical angle pointing
// the jet lower. The angles are written every frame while a finger is down, without smoothing.
//
// What the mini-game hears is two hooks: the very first press (to end its tutorial hand) and, where it
// wants to know, each release. A press while the previous jet is still playing its exit restarts the jet's
// contacts, so whatever it never left hears it arrive again and takes the new spray.
class WaterCannonController : public engine::Behaviour {
public:
    static constexpr float kDragUnitPixels = 6.f;
    static constexpr int kJetLayer = 15;
    static constexpr std::string_view kJetEnterState = "Water_Jet_Enter";
    static constexpr std::string_view kJetExitState = "Water_Jet_Exit";

    struct Parts {
        core::UIInputEventHandler* uIInputEventHandler = nullptr;
        engine::Transform* yObject = nullptr;
        engine::Transform* xObject = nullptr;
        engine::GameObject* waterJet = nullptr;
        engine::GameObject* particle1 = nullptr;
        engine::GameObject* particle2 = nullptr;
    };
    // Template set-up, by the builder.
    void SetParts(const Parts& parts);
    void SetAimSettings(const AimSettings& settings) { _aim = settings; }

    void Initialize();
    void OnClicked(engine::Vector3 inputValue);
    void OnDragged(engine::Vector3 inputValue);
    void OnReleased(engine::Vector3 inputValue);

    // The (horizontal, vertical) aim angles that point the jet's axis at a world point, unclamped.
    engine::Vector2 AnglesTowards(engine::Vector3 worldPoint) const;
    // The same for a point offset from the vertical pivot, in the frame of the cannon's foot.
    static engine::Vector2 AnglesAlong(engine::Vector3 offset);

    // What the bots and the tests read.
    const AimSettings& Aim() const { return _aim; }
    float TargetValueX() const { return _targetValueX; }
    float TargetValueY() const { return _targetValueY; }
    // The aim the next drag starts from, in -180 .. 180 degrees.
    engine::Vector2 LastClickAngles() const;
    bool IsNotMoving() const { return _notMoving; }
    bool FirstTime() const { return firstTime; }
    bool IsJetShown() const;
    engine::GameObject* WaterJet() const { return _waterJet.get(); }
    core::UIInputEventHandler* InputHandler() const { return _uIInputEventHandler.get(); }

protected:
    void Start() override;
    void Update() override;

    // The first press of this cannon's life.
    virtual void OnFirstPress() = 0;
    // Every release, before the jet starts its exit.
    virtual void OnJetReleased() {}

private:
    void ShowSpray(bool shown);
    void RestartJetContacts();

    engine::Ref<core::UIInputEventHandler> _uIInputEventHandler;
    engine::Ref<engine::Transform> _YObject;
    engine::Ref<engine::Transform> _XObject;
    engine::Ref<engine::GameObject> _waterJet;
    engine::Ref<engine::GameObject> _particle1;
    engine::Ref<engine::GameObject> _particle2;
    engine::Ref<engine::Animator> waterJetAnimator;
    engine::Subscriptions _input;
    AimSettings _aim;

    float _targetValueX = 0;
    float _targetValueY = 0;
    float _inputDistanceX = 0;
    float _inputDistanceY = 0;
    engine::Vector3 _initialClickPosition{0};
    engine::Vector3 _currentClickPosition{0};
    engine::Vector3 _targetYObjectAngleVector{0};
    engine::Vector3 _targetXObjectAngleVector{0};
    engine::Vector3 _lastClickEulerY{0};
    engine::Vector3 _lastClickEulerX{0};
    bool _notMoving = true;
    bool firstTime = false;
    engine::RoutineHandle _waterAnim;
};

}  // namespace tidepool::minigames::water_cannon

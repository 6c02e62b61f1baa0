#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/TutorialManager.h"
#include "game/core/TweenWrapper.h"
#include "game/ui/OverlayUI.h"

namespace tidepool::engine {
class Animator;
class GameObject;
class Graphic;
class RectTransform;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The tutorial hand: a screen-space image that shows a tap, a drag or a free movement between two world
// points seen through a camera, once or in a loop, on game time. The hand's rect is anchored at the
// overlay's bottom-left corner, so a viewport point times the overlay's size is its anchored position.
//
// Looping drags pause a second at each end; looping taps and free movements repeat at once. Every tween
// and wait of the hand belongs to the hand's object and is cancelled with the hand, so a hidden hand never
// comes back on its own.
class TutorialHandOverlayUI final : public OverlayUI {
public:
    using Movement = std::function<engine::TweenHandle(engine::Vector2 from, engine::Vector2 to)>;

    struct Parts {
        engine::RectTransform* handTransform = nullptr;
        engine::Animator* handAnimator = nullptr;
        std::vector<engine::Graphic*> handGraphics;
    };

    TutorialHandOverlayUI() : OverlayUI(OverlayTypes::TutorialHandOverlayUI) {}
    // Builds the overlay from assets/ui/tutorial_hand_overlay.json, closed and with the hand hidden.
    static TutorialHandOverlayUI& Build(engine::Scene& scene, engine::Transform* parent);
    void SetParts(const Parts& parts);

    void DoHandMovement(const core::HandMovementData& data);
    void HideHand();
    bool IsHandShown() const;
    engine::Vector2 HandPosition() const;

    // Plays movement(from, to) after delay seconds and again, delay seconds after each end, for ever.
    // With callOnStartBeforeDelay the movement's start (pose and position) happens before the first wait.
    engine::TweenHandle StartLoopTween(engine::Vector2 from, engine::Vector2 to, const Movement& movement,
                                       float delay, bool callOnStartBeforeDelay);
    // The same, each repetition going back the way the last one came.
    engine::TweenHandle StartLoopTweenPingPong(engine::Vector2 from, engine::Vector2 to,
                                               const Movement& movement, float delay,
                                               bool callOnStartBeforeDelay);

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any&) override {}
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override { CancelMovement(); }
    void OnAfterClose() override {}

private:
    engine::TweenHandle Loop(engine::Vector2 from, engine::Vector2 to, const Movement& movement, float delay,
                             bool callOnStartBeforeDelay, bool pingPong);
    engine::TweenHandle BasicMovement(engine::Vector2 from, engine::Vector2 to, float time);
    engine::TweenHandle DragMovement(engine::Vector2 from, engine::Vector2 to, float time);
    void CancelMovement();
    void SetHandPosition(engine::Vector2 position);
    void SetGraphicsEnabled(bool enabled);

    engine::Ref<engine::RectTransform> _handTransform;
    engine::Ref<engine::Animator> _handAnimator;
    std::vector<engine::Ref<engine::Graphic>> _handGraphics;
    core::TweenWrapper _tweenWrapper;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::ui

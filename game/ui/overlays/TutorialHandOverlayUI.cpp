/*
 * Moves the hand image between two world points projected onto the overlay, once or in an endless
 * loop. DoHandMovement stops whatever ran before, picks a plain or a dragging movement and, for
 * loops, passes it to Loop, where the end of each leg schedules the next. _tweenWrapper follows
 * the leg now running, while the waits between legs are tied to the hand object, so a full stop
 * has to cancel both.
 */
#include "game/ui/overlays/TutorialHandOverlayUI.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UILayout.h"

namespace tidepool::ui {
namespace {

// Names the animator trigger that puts the hand in the pose for an action. A value outside the
// enum falls through to the tap pose.
const char* TriggerOf(core::HandActionTypes type) {
    switch (type) {
        case core::HandActionTypes::Free:
            return "Free";
        case core::HandActionTypes::Drag:
            return "Drag";
        case core::HandActionTypes::Click:
            return "Click";
    }
    return "Click";
}

constexpr const char* kDragEndTrigger = "DragEnd";  // "{0}End" with the drag action's name
constexpr float kDragPauseSeconds = 1.f;

}  // namespace

TutorialHandOverlayUI& TutorialHandOverlayUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/tutorial_hand_overlay.json");
    engine::GameObject& root = layout.Build(scene, parent);
    root.SetActive(false);
    Parts parts;
    parts.handTransform = &layout.Part<engine::RectTransform>(root, "Hand");
    parts.handAnimator = &layout.Part<engine::Animator>(root, "Hand");
    parts.handGraphics = {&layout.Part<engine::Graphic>(root, "Hand")};
    TutorialHandOverlayUI& overlay = root.AddComponent<TutorialHandOverlayUI>();
    overlay.SetParts(parts);
    return overlay;
}

void TutorialHandOverlayUI::SetParts(const Parts& parts) {
    _handTransform = parts.handTransform;
    _handAnimator = parts.handAnimator;
    _handGraphics.clear();
    for (engine::Graphic* graphic : parts.handGraphics) _handGraphics.emplace_back(graphic);
}

void TutorialHandOverlayUI::OnInitialize() {
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameOpening.Subscribe([this] { SetGraphicsEnabled(false); });
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this] { SetGraphicsEnabled(true); });
}

// Only the graphics are switched; the hand object stays active and its loop is not cancelled, so
// the hand reappears wherever the loop has taken it.
void TutorialHandOverlayUI::SetGraphicsEnabled(bool enabled) {
    for (const auto& graphic : _handGraphics)
        if (graphic) graphic->SetEnabled(enabled);
}

// Asks for the whole hierarchy, so an active hand inside a closed overlay doesn't count as shown.
bool TutorialHandOverlayUI::IsHandShown() const {
    return _handTransform && _handTransform->gameObject().ActiveInHierarchy();
}

engine::Vector2 TutorialHandOverlayUI::HandPosition() const {
    return _handTransform ? _handTransform->AnchoredPosition() : engine::Vector2{0};
}

void TutorialHandOverlayUI::SetHandPosition(engine::Vector2 position) {
    if (engine::RectTransform* hand = _handTransform.get()) hand->SetAnchoredPosition(position);
}

void TutorialHandOverlayUI::CancelMovement() {
    _tweenWrapper.Cancel();
    // The waits between the legs of a loop belong to the hand as well.
    if (engine::RectTransform* hand = _handTransform.get())
        world().System<engine::TweenSystem>().Cancel(hand->gameObject());
}

void TutorialHandOverlayUI::HideHand() {
    // Cancelled before hiding, so no scheduled leg is left behind for the hidden hand.
    CancelMovement();
    if (engine::RectTransform* hand = _handTransform.get()) hand->gameObject().SetActive(false);
}

engine::TweenHandle TutorialHandOverlayUI::BasicMovement(engine::Vector2 from, engine::Vector2 to,
                                                         float time) {
    engine::RectTransform* hand = _handTransform.get();
    if (!hand) return {};
    engine::Ref<engine::RectTransform> target(hand);
    // The tween is registered on the hand object, which is what lets CancelMovement find it. The
    // callback holds a Ref and skips the step if the hand is gone.
    return world().System<engine::TweenSystem>().Value(hand->gameObject(), from, to, time,
                                                       [target](engine::Vector2 p) {
                                                           if (target) target->SetAnchoredPosition(p);
                                                       });
}

engine::TweenHandle TutorialHandOverlayUI::DragMovement(engine::Vector2 from, engine::Vector2 to,
                                                        float time) {
    engine::TweenHandle movement = BasicMovement(from, to, time);
    engine::Ref<engine::Animator> animator = _handAnimator;
    // Clears a DragEnd left over from the last leg, which could otherwise end the new drag pose
    // early, and jumps to the start before the hand presses down.
    movement.SetOnStart([this, animator, from] {
        if (animator) animator->ResetTrigger(kDragEndTrigger);
        SetHandPosition(from);
        if (animator) animator->SetTrigger("Drag");
    });
    // Mirrors the start: a Drag trigger not yet used is cleared so it can't press the hand down
    // again after the release.
    movement.SetOnComplete([animator] {
        if (!animator) return;
        animator->ResetTrigger("Drag");
        animator->SetTrigger(kDragEndTrigger);
    });
    return movement;
}

void TutorialHandOverlayUI::DoHandMovement(const core::HandMovementData& data) {
    engine::RectTransform* hand = _handTransform.get();
    const engine::Camera* camera = data.RenderingCam.get();
    // Checked before the cancel, so a call without a hand or camera leaves the current movement
    // running.
    if (!hand || !camera) return;
    CancelMovement();
    hand->gameObject().SetActive(true);
    if (engine::Animator* animator = _handAnimator.get())
        animator->SetTrigger(TriggerOf(data.HandActionType));

    const engine::Vector2 size = engine::RectTransform::Of(gameObject()).Size();
    // Viewport coordinates run from 0 to 1, so on an overlay 1000 units wide a point at 0.25 lands
    // at x 250.
    const engine::Vector2 from = engine::Vector2(camera->WorldToViewportPoint(data.StartWorldPos)) * size;
    const engine::Vector2 to = engine::Vector2(camera->WorldToViewportPoint(data.EndWorldPos)) * size;
    // The plain movement has no start callback, so without this the hand would show at its old
    // position until the tween's first step.
    SetHandPosition(from);

    const float time = data.Time;
    const bool drag = data.HandActionType == core::HandActionTypes::Drag;
    // Time is captured by value because the loop keeps calling the movement long after this method
    // has returned.
    Movement movement = drag ? Movement([this, time](engine::Vector2 a, engine::Vector2 b) {
        return DragMovement(a, b, time);
    })
                             : Movement([this, time](engine::Vector2 a, engine::Vector2 b) {
                                   return BasicMovement(a, b, time);
                               });
    const float delay = drag ? kDragPauseSeconds : 0.f;
    engine::TweenHandle first;
    switch (data.LoopType) {
        case core::LoopTypes::None:
            // A single run uses the plain movement for drags too, so no DragEnd is triggered when
            // it arrives.
            first = BasicMovement(from, to, time);
            break;
        case core::LoopTypes::Normal:
            first = StartLoopTween(from, to, movement, delay, true);
            break;
        case core::LoopTypes::PingPong:
            first = StartLoopTweenPingPong(from, to, movement, delay, true);
            break;
        default:
            throw std::out_of_range("TutorialHandOverlayUI: loop type out of range");
    }
    _tweenWrapper = core::TweenWrapper::GetWrapped(first, hand->gameObject());
}

engine::TweenHandle TutorialHandOverlayUI::StartLoopTween(engine::Vector2 from, engine::Vector2 to,
                                                          const Movement& movement, float delay,
                                                          bool callOnStartBeforeDelay) {
    return Loop(from, to, movement, delay, callOnStartBeforeDelay, false);
}

engine::TweenHandle TutorialHandOverlayUI::StartLoopTweenPingPong(engine::Vector2 from, engine::Vector2 to,
                                                                  const Movement& movement, float delay,
                                                                  bool callOnStartBeforeDelay) {
    return Loop(from, to, movement, delay, callOnStartBeforeDelay, true);
}

engine::TweenHandle TutorialHandOverlayUI::Loop(engine::Vector2 from, engine::Vector2 to,
                                                const Movement& movement, float delay,
                                                bool callOnStartBeforeDelay, bool pingPong) {
    engine::RectTransform* hand = _handTransform.get();
    if (!hand) return {};
    engine::TweenHandle m = movement(from, to);
    // Takes the start callback out of the tween and runs it now, so a drag already shows its pose
    // at the starting point while it waits. A plain movement has none, and nothing happens.
    if (callOnStartBeforeDelay)
        if (std::function<void()> start = m.TakeOnStart()) start();
    m.SetDelay(delay);
    engine::Ref<engine::GameObject> handObject(hand->gameObject());
    // Added to the completion callbacks rather than set, because setting would replace the one
    // that triggers DragEnd. A looping drag of 2 seconds thus repeats every 4: 1 waiting at the
    // start, 2 moving, 1 waiting at the end.
    m.AddOnComplete([this, handObject, from, to, movement, delay, pingPong] {
        if (!handObject) return;
        world().System<engine::TweenSystem>().DelayedCall(
            *handObject, delay, [this, handObject, from, to, movement, delay, pingPong] {
                if (!handObject) return;
                // Each leg swaps the ends it was given itself, so a ping-pong runs A to B, B to A,
                // then A to B again.
                const engine::Vector2 a = pingPong ? to : from;
                const engine::Vector2 b = pingPong ? from : to;
                // The old wrapper holds a finished leg, so it is replaced with the new one.
                // Repetitions pass true and so take their pose before the wait, whatever the first
                // call asked for.
                _tweenWrapper =
                    core::TweenWrapper::GetWrapped(Loop(a, b, movement, delay, true, pingPong), *handObject);
            });
    });
    return m;
}

}  // namespace tidepool::ui

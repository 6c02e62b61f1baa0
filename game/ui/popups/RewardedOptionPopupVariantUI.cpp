/*
 * Turns clicks and animation keys into one of two answers, retry or no thanks, for the popup that
 * hosts this variant. Awake subscribes to the parts and locks both buttons until the animation
 * unlocks them. An accepted answer locks the buttons again, triggers the "Close" animation and
 * then raises its event, which the host uses to close itself.
 */
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/ui/UILayout.h"
#include "services/CV_AdUtility.h"

namespace tidepool::ui {

// Returns the object rather than the component, because the host receives an instantiated object
// and searches it for the variant.
engine::GameObject& RewardedOptionPopupVariantUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/rewarded_option_variant.json");
    engine::GameObject& root = layout.Build(scene, parent);
    Parts parts;
    parts.animator = &layout.Part<engine::Animator>(root, "");
    parts.retryButton = &layout.Part<engine::Button>(root, "Panel/RetryButton");
    parts.noThanksButton = &layout.Part<engine::Button>(root, "Panel/NoThanksButton");
    parts.animEventTriggerDetector = &layout.Part<core::AnimEventTriggerDetector>(root, "");
    root.AddComponent<RewardedOptionPopupVariantUI>().SetParts(parts);
    return root;
}

void RewardedOptionPopupVariantUI::SetParts(const Parts& parts) {
    _animator = parts.animator;
    _retryButton = parts.retryButton;
    _noThanksButton = parts.noThanksButton;
    _animEventTriggerDetector = parts.animEventTriggerDetector;
}

// Reads the parts once, so they must be set before this runs. The end of the countdown calls
// OnNoThanksClicked directly and therefore declines even while the buttons are locked.
void RewardedOptionPopupVariantUI::Awake() {
    if (engine::Button* button = _retryButton.get())
        _subscriptions += button->onClick.Subscribe([this] { OnRetryButtonClicked(); });
    if (engine::Button* button = _noThanksButton.get())
        _subscriptions += button->onClick.Subscribe([this] { OnNoThanksClicked(); });
    if (core::AnimEventTriggerDetector* relay = _animEventTriggerDetector.get())
        _subscriptions += relay->AnimEventOccured.Subscribe([this](const std::string& key) {
            if (key == "OnEnableFinished")
                SetButtonsInteractable(true);
            else if (key == "CountdownEnded")
                OnNoThanksClicked();
        });
    SetButtonsInteractable(false);
}

// Each button is checked on its own, so a design lacking one of them still has the other switched.
void RewardedOptionPopupVariantUI::SetButtonsInteractable(bool interactable) {
    if (engine::Button* button = _retryButton.get()) button->SetInteractable(interactable);
    if (engine::Button* button = _noThanksButton.get()) button->SetInteractable(interactable);
}

void RewardedOptionPopupVariantUI::OnRetryButtonClicked() {
    if (engine::Button* button = _retryButton.get()) button->SetInteractable(false);
    // Leaving here keeps the no-thanks button usable, and neither the animation nor the event is
    // started, so the offer stays open.
    if (!services::CV_AdUtility::HasRewardedVideo()) return;
    if (engine::Button* button = _noThanksButton.get()) button->SetInteractable(false);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Close");
    // Raised last: the host's handler requests the closing that ends with this object's
    // destruction, so nothing after this may touch members. The same order holds in
    // OnNoThanksClicked.
    RetryButtonClicked.Raise();
}

void RewardedOptionPopupVariantUI::OnNoThanksClicked() {
    SetButtonsInteractable(false);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Close");
    NoThanksButtonClicked.Raise();
}

}  // namespace tidepool::ui

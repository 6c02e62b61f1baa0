/*
 * Turns a tap on the money bubble into a request for a rewarded video, and the video's result into
 * a payout. _blocked links the steps: the tap sets it, a failed request or a result other than
 * this placement's reward clears it, and a reward leaves it set until the next enable. The payout
 * is raised at once, while the overlay closes later, on the pop animation's event.
 */
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleUIElement.h"

#include "engine/animation/Animator.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/meta/RewardAnalytics.h"
#include "game/ui/UIManager.h"
#include "services/CV_AdUtility.h"

namespace tidepool::ui {

void Floating3DRewardedMoneyBubbleUIElement::SetParts(
    engine::Animator* animator, core::AnimEventTriggerDetector* animEventTriggerDetector) {
    _animator = engine::Ref<engine::Animator>(animator);
    _animEventTriggerDetector = engine::Ref<core::AnimEventTriggerDetector>(animEventTriggerDetector);
}

void Floating3DRewardedMoneyBubbleUIElement::Awake() {
    if (core::AnimEventTriggerDetector* relay = _animEventTriggerDetector.get())
        _popFinished = relay->AnimEventOccuredNonParam.Subscribe([] {
            if (UIManager* ui = UIManager::Instance())
                ui->CloseOverlay(OverlayTypes::Floating3DRewardedMoneyOverlayUI);
        });
}

void Floating3DRewardedMoneyBubbleUIElement::OnEnable() {
    _blocked = false;
    // Held only between enable and disable, so a result arriving while the element is disabled
    // neither pops nor pays.
    _rewardedWatched = services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
        [this](const std::string&, const std::string& from, services::AdResult result) {
            OnRewardedAdWatched(from, result);
        });
}

void Floating3DRewardedMoneyBubbleUIElement::OnDisable() {
    _rewardedWatched.Reset();
}

void Floating3DRewardedMoneyBubbleUIElement::OnTappedOnTheItem() {
    if (_blocked) return;
    _blocked = true;
    meta::SendLevelEvent("GD_Rewarded_PrizeBalloon_Pop", "Level");
    // The show call runs only when a video is available; if either answers false, the tap is
    // undone and the player is told.
    if (!services::CV_AdUtility::HasRewardedVideo() ||
        !services::CV_AdUtility::ShowRewardedPrivate(std::string(kPlacement))) {
        _blocked = false;
        if (UIManager* ui = UIManager::Instance()) ui->ShowFeedBackText("No video available!");
    }
}

void Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched(const std::string& from,
                                                                 services::AdResult result) {
    if (result != services::AdResult::REWARD || from != kPlacement) {
        _blocked = false;
        return;
    }
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Pop");
    // _blocked stays true here, so the popping bubble can't be tapped for a second payout.
    RewardedWatched.Raise(kRewardedMoneyAmount);
}

void Floating3DRewardedMoneyBubbleUIElement::OnHitToBorder() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Hit");
}

}  // namespace tidepool::ui

/*
 * Turns the popup buttons and the rewarded-ad result into one of two callbacks, retry or decline.
 * Subscribe must come before Offer, because Offer only opens the popup and the answers arrive
 * through the subscriptions.
 */
#include "game/core/RewardedRetry.h"

#include <any>

#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "services/CV_AdUtility.h"

namespace tidepool::core {

void RewardedRetry::Subscribe(std::string placementLabel, std::function<void()> onRewarded,
                              std::function<void()> onDeclined) {
    // Without this, a second Subscribe would add to the old handlers and one outcome would call
    // back twice.
    Clear();
    _label = std::move(placementLabel);
    _onRewarded = std::move(onRewarded);
    _onDeclined = std::move(onDeclined);
    // The handlers capture this, so the object must stay at its address while subscribed.
    _subscriptions += services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
        [this](const std::string&, const std::string& from, services::AdResult result) {
            if (from != _label) return;
            // Any result other than REWARD counts as a decline.
            if (result == services::AdResult::REWARD) {
                if (_onRewarded) _onRewarded();
            } else if (_onDeclined) {
                _onDeclined();
            }
        });
    _subscriptions +=
        ui::RewardedOptionPopupUI::WatchRewardedButtonClicked.Subscribe([this] { OnWatchClicked(); });
    _subscriptions += ui::RewardedOptionPopupUI::NoThanksClicked.Subscribe([this] {
        if (_onDeclined) _onDeclined();
    });
}

void RewardedRetry::OnWatchClicked() {
    if (!services::CV_AdUtility::ShowRewardedAd(_label) && _onDeclined) _onDeclined();
}

void RewardedRetry::Offer(const std::string& variantPrefab) const {
    if (ui::UIManager* uiManager = ui::UIManager::Instance())
        uiManager->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup,
                                 variantPrefab.empty() ? std::any{} : std::any{variantPrefab});
}

void RewardedRetry::Clear() {
    // The label and callbacks stay stored, but nothing reaches them until the next Subscribe.
    _subscriptions.Clear();
}

}  // namespace tidepool::core

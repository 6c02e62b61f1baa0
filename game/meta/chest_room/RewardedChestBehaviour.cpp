/*
 * Turns a tap on the chest into a rewarded video and the video's outcome into an open chest or a
 * tappable one. OnClicked takes the block and listens for one outcome; OnRewardedAdWatched ends
 * that listening and releases the block unless a reward came. After a reward the block stays until
 * ResetChest.
 */
#include "game/meta/chest_room/RewardedChestBehaviour.h"

#include "engine/core/World.h"
#include "game/core/GameConfig.h"
#include "game/meta/RewardAnalytics.h"
#include "game/ui/UIManager.h"
#include "services/CV_AdUtility.h"

namespace tidepool::meta::chest_room {

void RewardedChestBehaviour::OnClicked() {
    if (_clickBlock) return;
    _clickBlock = true;
    SendLevelEvent("UI_Button_Rewarded_Chest", "LevelIndex");
    if (services::CV_AdUtility::HasRewardedVideo()) {
        // Listening starts before the show, so an outcome raised during the call itself is not
        // missed.
        _rewardedWatched = services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
            [this](const std::string&, const std::string& from, services::AdResult result) {
                OnRewardedAdWatched(from, result);
            });
        // A video that went between the question and the show sends no outcome: the chest must not stay
        // blocked waiting for one.
        if (services::CV_AdUtility::ShowRewardedAd(std::string(kPlacement))) return;
        _rewardedWatched.Reset();
    }
    if (ui::UIManager* ui = ui::UIManager::Instance()) ui->ShowFeedBackText("No video available!");
    _clickBlock = false;
}

void RewardedChestBehaviour::OnRewardedAdWatched(const std::string& from, services::AdResult result) {
    if (from != kPlacement) return;
    _rewardedWatched.Reset();
    if (result != services::AdResult::REWARD) {
        _clickBlock = false;
        return;
    }
    // The + 1 keeps the maximum reachable: bounds of 100 and 200 ask for Range(100, 201).
    SetMoneyAmount(world().Random().Range(core::GameConfig::MegaChestMinScore(),
                                          core::GameConfig::MegaChestMaxScore() + 1));
    PlayOpenAnimation();
}

}  // namespace tidepool::meta::chest_room

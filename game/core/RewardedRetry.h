#pragma once

#include <functional>
#include <string>

#include "engine/core/Subscription.h"

namespace tidepool::core {

// The second chance most mini-games offer after a lost attempt: the rewarded-option popup, a rewarded video
// under the mini-game's own placement label, a retry when the video rewards and a loss otherwise. A mini-game
// holds one as a member:
//   OnJustBeforeMiniGameActivated:   _retry.Subscribe("CrossySharks", [this] { RestartMiniGame(); },
//                                                     [this] { FinishMiniGame(false); });
//   on a lost attempt:               _retry.Offer();
//   OnJustBeforeMiniGameDeActivated: _retry.Clear();
// Outcomes under other labels are ignored, so two offers never answer each other. A watch request that finds
// no video to show (it went between the popup's check and the request) counts as declined, since no outcome
// would ever come.
class RewardedRetry {
public:
    void Subscribe(std::string placementLabel, std::function<void()> onRewarded,
                   std::function<void()> onDeclined);
    // Opens the popup; variantPrefab names a design of the popup's content, empty for the default.
    void Offer(const std::string& variantPrefab = {}) const;
    void Clear();

    const std::string& PlacementLabel() const { return _label; }

private:
    void OnWatchClicked();

    std::string _label;
    std::function<void()> _onRewarded;
    std::function<void()> _onDeclined;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::core

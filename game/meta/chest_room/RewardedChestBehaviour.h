#pragma once

#include <string>
#include <string_view>

#include "engine/core/Subscription.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"
#include "services/AdResult.h"

namespace tidepool::meta::chest_room {

// The rewarded (mega) chest: it takes no key but a rewarded video ("RewardedChest"), and holds a random
// amount between the configured mega-chest bounds, both included. Blocked from the tap until the video's
// outcome: a reward opens it, anything else makes it tappable again.
class RewardedChestBehaviour final : public BaseChestBehaviour {
public:
    static constexpr std::string_view kPlacement = "RewardedChest";

    bool IsRewarded() const override { return true; }
    void OnClicked() override;
    void ResetChest() override { _clickBlock = false; }

    bool IsClickBlocked() const { return _clickBlock; }

private:
    void OnRewardedAdWatched(const std::string& from, services::AdResult result);

    bool _clickBlock = false;
    engine::Subscription _rewardedWatched;
};

}  // namespace tidepool::meta::chest_room

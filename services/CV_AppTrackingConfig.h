#pragma once

#include <string>
#include <vector>

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

// The ad-goal settings of attribution and the token of the remote-config variant event (data asset held by
// ConveyoUtilityManager). Tokens may be taken from environment variables ({"env": "NAME"}).
struct CV_AppTrackingConfig {
    std::string AdGoal1ID;
    std::string AdGoal2ID;
    std::string AdGoal3ID;
    std::string RemoteConfigToken;
    int InterstitialPoint = 10;
    int RewardedPoint = 25;
    std::vector<int> GoalThresholdArray{250, 400, 600};

    static CV_AppTrackingConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services

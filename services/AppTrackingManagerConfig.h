#pragma once

#include <string>

#include "sdk/common/Secret.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

// The attribution app token and the event tokens of the ad events and the consent event (data asset). Each
// may be written in the asset or taken from an environment variable ({"env": "NAME"}); none is ever logged.
struct AppTrackingManagerConfig {
    sdk::Secret appToken;
    std::string interstitialEventId;
    std::string interstitialOppEventId;
    std::string rewardedEventId;
    std::string rewardedOppEventId;
    std::string ucsId;

    static AppTrackingManagerConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services

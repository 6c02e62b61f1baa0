#pragma once

#include "sdk/common/Secret.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

// App ids and keys of the networks mediated through the ad SDK (data asset). They are credentials: each may
// be written in the asset or taken from an environment variable ({"env": "NAME"}), and is never logged.
// Only the two Android ids of Fyber and TikTok are handed to the SDK.
struct AdditionalNetworkConfig {
    sdk::Secret AdMobAppIdAndroid;
    sdk::Secret AdMobAppIdIOS;
    sdk::Secret SmaatoPublisherId;
    sdk::Secret FyberAppIdAndroid;
    sdk::Secret FyberAppIdIOS;
    sdk::Secret TikTokAppKeyAndroid;
    sdk::Secret TikTokAppKeyIOS;

    static AdditionalNetworkConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services

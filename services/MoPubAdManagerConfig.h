#pragma once

#include <string>
#include <vector>

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

// One ad unit as the developers name it, with the network's id for it.
struct AdInfo {
    std::string name;
    std::string id;
};

// The ad units in use, per kind (data asset, one per platform).
struct MoPubAdManagerConfig {
    std::vector<AdInfo> InterstitialAdUnits;
    std::vector<AdInfo> RewardedAdUnits;
    std::vector<AdInfo> RichMediaAdUnits;
    std::vector<AdInfo> BannerAdUnits;

    static MoPubAdManagerConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services

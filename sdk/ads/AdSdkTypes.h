#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/common/Secret.h"

namespace tidepool::sdk {

enum class AdSdkLogLevel { Debug = 20, Info = 30, None = 70 };

// One network mediated through the ad SDK: the adapter's configuration class, the mediation settings passed
// with every request, and the network's own configuration (app ids and keys, which are credentials).
struct MediatedNetwork {
    std::string name;
    std::string adapterConfigurationClassName;
    std::map<std::string, std::string> mediationSettings;
    std::map<std::string, Secret> networkConfiguration;
};

struct AdSdkConfiguration {
    std::string adUnitId;
    AdSdkLogLevel logLevel = AdSdkLogLevel::None;
    bool allowLegitimateInterest = false;
    std::vector<MediatedNetwork> mediatedNetworks;
};

// What the SDK reports about an impression.
struct ImpressionData {
    std::string adUnitId;
    std::string adGroupId;
    std::string adGroupName;
    std::string networkName;
    double publisherRevenue = 0;
    std::string currency = "USD";
    std::string precision = "estimated";
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};

struct BannerSize {
    int width = 320;
    int height = 50;
};

}  // namespace tidepool::sdk

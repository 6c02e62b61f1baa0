#pragma once

#include <filesystem>

#include "services/AdditionalNetworkConfig.h"
#include "services/AppTrackingManagerConfig.h"
#include "services/CV_AppTrackingConfig.h"
#include "services/CrossPromotionConfig.h"
#include "services/MoPubAdManagerConfig.h"
#include "services/RatingSystemConfig.h"

namespace tidepool::services {

// The data assets that configure the services (assets/services/*.json). The developers edit them; the game
// only reads them.
struct ServiceAssets {
    services::MoPubAdManagerConfig AndroidMoPubAdManagerConfig;
    services::MoPubAdManagerConfig IOSMoPubAdManagerConfig;
    services::AdditionalNetworkConfig AdditionalNetworkConfig;
    services::AppTrackingManagerConfig AppTrackingManagerConfig;
    services::RatingSystemConfig RatingSystemConfig;
    services::CrossPromotionConfig CrossPromotionConfig;
    services::CV_AppTrackingConfig CV_AppTrackingConfig;

    // Reads every asset from the folder. A missing or broken asset logs an error naming the file and field
    // and keeps its built-in values, so a bad asset costs its service, not the game.
    static ServiceAssets Load(const std::filesystem::path& folder);
    static std::filesystem::path DefaultFolder();
};

}  // namespace tidepool::services

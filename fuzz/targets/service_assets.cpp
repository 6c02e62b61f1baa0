// A service data asset (assets/services/*.json), read as every kind of asset: the seeds hold each kind.
#include "fuzz/FuzzInput.h"
#include "services/ServiceAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace tidepool::services;
    using tidepool::fuzz::ParseAuthored;
    ParseAuthored(data, size, "mopub.json", &MoPubAdManagerConfig::FromJson);
    ParseAuthored(data, size, "additional_networks.json", &AdditionalNetworkConfig::FromJson);
    ParseAuthored(data, size, "app_tracking.json", &AppTrackingManagerConfig::FromJson);
    ParseAuthored(data, size, "rating.json", &RatingSystemConfig::FromJson);
    ParseAuthored(data, size, "cross_promotion.json", &CrossPromotionConfig::FromJson);
    ParseAuthored(data, size, "cv_app_tracking.json", &CV_AppTrackingConfig::FromJson);
    return 0;
}

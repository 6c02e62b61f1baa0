#pragma once

#include <string>

#include "services/IRatingSystem.h"
#include "services/RatingSystemConfig.h"

namespace tidepool::sdk {
class StoreLink;
}

namespace tidepool::services::production {

// Opens "market://details?id={package}&reviewId=0" for the application's own package identifier.
class RatingSystem final : public IRatingSystem {
public:
    RatingSystem(sdk::StoreLink& store, RatingSystemConfig config, std::string applicationIdentifier);

    void Rate() override { OpenRatePage(); }
    void OpenRatePage() override;
    // The Apple store id, for a platform whose link needs it.
    const RatingSystemConfig& Config() const { return _config; }

private:
    sdk::StoreLink& _store;
    RatingSystemConfig _config;
    std::string _applicationIdentifier;
};

}  // namespace tidepool::services::production

#pragma once

#include <string>

#include "services/IRatingSystem.h"

namespace tidepool::sdk {
class StoreLink;
}

namespace tidepool::services::development {

// Simulated rating: opens the store page without the review parameter ("market://details?id={package}").
class RatingSystem final : public IRatingSystem {
public:
    RatingSystem(sdk::StoreLink& store, std::string applicationIdentifier)
        : _store(store), _applicationIdentifier(std::move(applicationIdentifier)) {}

    void Rate() override { OpenRatePage(); }
    void OpenRatePage() override;

private:
    sdk::StoreLink& _store;
    std::string _applicationIdentifier;
};

}  // namespace tidepool::services::development

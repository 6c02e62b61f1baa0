#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "sdk/common/SdkEnvironment.h"
#include "services/ConveyoSettings.h"
#include "services/ServiceAssets.h"
#include "services/UtcClock.h"

namespace tidepool::services {

// How the app sets up the services facade.
struct ConveyoOptions {
    // The development set simulates every service without SDKs (ads always available, seeded outcomes).
    bool developmentServices = false;
    std::uint32_t developmentSeed = 1;
    sdk::SdkEnvironment sdk;
    // None: read from assetFolder.
    std::optional<ServiceAssets> assets;
    std::filesystem::path assetFolder = ServiceAssets::DefaultFolder();
    // None: UTC dates advance with the world's real time from the UTC time at start-up.
    std::shared_ptr<const UtcClock> utcClock;

    // The layer's settings asset decides the service set; the game's command line may override it later.
    static ConveyoOptions FromSettings(const ConveyoSettings& settings) {
        ConveyoOptions options;
        options.developmentServices = !settings.production;
        return options;
    }
};

}  // namespace tidepool::services

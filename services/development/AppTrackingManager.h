/*
 * Remembers the config from Initialize and answers the four event id getters from it. Tracking
 * calls leave no trace, so the order of events does not matter here.
 */
#pragma once

#include <optional>

#include "services/AppTrackingManagerConfig.h"
#include "services/IAppTrackingManager.h"

namespace tidepool::services::development {

// Simulated attribution: keeps the config, accepts every event and sends nothing.
class AppTrackingManager final : public IAppTrackingManager {
public:
    // A repeated call replaces the whole earlier config, and the getters then return the new ids.
    void Initialize(const AppTrackingManagerConfig& config) override { _config = config; }
    void TrackEvent(const AppTrackingEvent&) override {}
    void TrackUCS(bool) override {}
    std::string GetInterstitialEventId() const override {
        return _config ? _config->interstitialEventId : "";
    }
    std::string GetInterstitialOpportunityEventId() const override {
        return _config ? _config->interstitialOppEventId : "";
    }
    std::string GetRewardedEventId() const override { return _config ? _config->rewardedEventId : ""; }
    std::string GetRewardedOpportunityEventId() const override {
        return _config ? _config->rewardedOppEventId : "";
    }

private:
    // Unset until Initialize; the getters check for that and return an empty string instead of
    // reading a missing config.
    std::optional<AppTrackingManagerConfig> _config;
};

}  // namespace tidepool::services::development

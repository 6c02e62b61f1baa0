#pragma once

#include <string>

namespace tidepool::services {

class AppTrackingEvent;
struct AppTrackingManagerConfig;

// Sends events to the attribution SDK, each identified by a token from the AppTrackingManagerConfig asset.
class IAppTrackingManager {
public:
    virtual ~IAppTrackingManager() = default;

    virtual void Initialize(const AppTrackingManagerConfig& config) = 0;
    virtual void TrackEvent(const AppTrackingEvent& event) = 0;
    // The consent event: "ok" = "1" or "0".
    virtual void TrackUCS(bool status) = 0;
    virtual std::string GetInterstitialEventId() const = 0;
    virtual std::string GetInterstitialOpportunityEventId() const = 0;
    virtual std::string GetRewardedEventId() const = 0;
    virtual std::string GetRewardedOpportunityEventId() const = 0;
};

}  // namespace tidepool::services

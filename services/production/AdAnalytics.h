#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tidepool::services {

class IAnalyticManager;
class IAppTrackingManager;

namespace production {

// The analytics and attribution sends of the ad layer, shared by the facade and the adapter. No send may
// break an ad flow: a failing send leaves one log line ("Send Analytic exception - AdManager", "Send App
// Tracking Analytic exception - <source>") and nothing else.
class AdAnalytics {
public:
    AdAnalytics(IAnalyticManager& analytics, IAppTrackingManager& appTracking, std::string source)
        : _analytics(analytics), _appTracking(appTracking), _source(std::move(source)) {}

    // A request or show result: plain event to GameAnalytics, Firebase and Facebook.
    void SendAdEvent(const std::string& name);
    // "AD_INT_START_Mopub"/"AD_REW_START_Mopub": GameAnalytics without value, Firebase and Facebook with the
    // float parameter "responseTime".
    void SendAdStartEvent(const std::string& name, float responseTime);
    // "AD_INT_OPP"/"AD_REW_OPP": GameAnalytics with the time as value, Firebase and Facebook with one float
    // parameter ("first" or "gap").
    void SendOpportunityEvent(const std::string& name, const std::string& field, float value);
    void TrackAttribution(const std::string& token,
                          const std::vector<std::pair<std::string, std::string>>& callbackParameters);

    // Seconds with two decimals, the form attribution parameters carry ("0.00").
    static std::string TwoDecimals(float value);

private:
    template <class F>
    void Guarded(F&& send);

    IAnalyticManager& _analytics;
    IAppTrackingManager& _appTracking;
    std::string _source;
};

}  // namespace production
}  // namespace tidepool::services

/*
 * Sends ad events to analytics and attribution so that a std::exception thrown on the way ends in
 * a log line and not in the caller. The three analytics sends hand a lambda to Guarded, which runs
 * it at once on the same thread. TrackAttribution has a try block of its own because its log line
 * carries _source. Nothing is queued or repeated here, so an event whose send throws is lost.
 */
#include "services/production/AdAnalytics.h"

#include <cstdio>
#include <exception>

#include "engine/log/Log.h"
#include "services/AppTrackingEvent.h"
#include "services/IAnalyticManager.h"
#include "services/IAppTrackingManager.h"

namespace tidepool::services::production {

template <class F>
void AdAnalytics::Guarded(F&& send) {
    // Only exceptions derived from std::exception are caught; anything else thrown still reaches
    // the ad flow.
    try {
        send();
    } catch (const std::exception&) {
        engine::Log::Info("Send Analytic exception - AdManager");
    }
}

void AdAnalytics::SendAdEvent(const std::string& name) {
    Guarded([&] {
        _analytics.SendEvent(
            name, {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase, AnalyticPlatform::Facebook});
    });
}

void AdAnalytics::SendAdStartEvent(const std::string& name, float responseTime) {
    Guarded([&] {
        _analytics.SendEvent(name, {AnalyticPlatform::GameAnalytics});
        const AnalyticParameters parameters{{"responseTime", responseTime}};
        _analytics.SendEvent(name, &parameters);
    });
}

void AdAnalytics::SendOpportunityEvent(const std::string& name, const std::string& field, float value) {
    Guarded([&] {
        _analytics.SendEvent(name, value, {AnalyticPlatform::GameAnalytics});
        const AnalyticParameters parameters{{field, value}};
        _analytics.SendEvent(name, &parameters);
    });
}

void AdAnalytics::TrackAttribution(
    const std::string& token, const std::vector<std::pair<std::string, std::string>>& callbackParameters) {
    try {
        AppTrackingEvent event(token);
        for (const auto& [key, value] : callbackParameters) event.addCallbackParameter(key, value);
        _appTracking.TrackEvent(event);
    } catch (const std::exception&) {
        engine::Log::Info("Send App Tracking Analytic exception - " + _source);
    }
}

std::string AdAnalytics::TwoDecimals(float value) {
    // Room for 31 characters and the terminator; snprintf cuts longer text instead of writing past
    // the end. 1.236 gives "1.24".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace tidepool::services::production

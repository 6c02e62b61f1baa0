#pragma once

#include <string>

#include "services/AnalyticParameters.h"

namespace tidepool::services {

// The channel every game event goes through. Without a live facade events are dropped.
struct CV_AnalyticsUtility {
    // To GameAnalytics, Firebase and Facebook, in this order.
    static void SendEvent(const std::string& eventName);
    static void SendEventWithValue(const std::string& eventName, float value);
    // To Firebase and Facebook only: the form of the game's design events.
    static void SendEventWithParameters(const std::string& eventName, const AnalyticParameters& parameters);
};

}  // namespace tidepool::services

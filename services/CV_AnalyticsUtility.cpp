/*
 * Forwards game events to the facade's analytics manager and drops them while no facade lives. The
 * plain and valued forms name their back ends through kAllPlatforms; the parameter form passes no
 * list and leaves the choice to the manager.
 */
#include "services/CV_AnalyticsUtility.h"

#include "services/Conveyo.h"

namespace tidepool::services {
namespace {
const std::vector<AnalyticPlatform> kAllPlatforms{AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase,
                                                  AnalyticPlatform::Facebook};
}

void CV_AnalyticsUtility::SendEvent(const std::string& eventName) {
    if (Conveyo::Instance()) Conveyo::Analytics().SendEvent(eventName, kAllPlatforms);
}

void CV_AnalyticsUtility::SendEventWithValue(const std::string& eventName, float value) {
    if (Conveyo::Instance()) Conveyo::Analytics().SendEvent(eventName, value, kAllPlatforms);
}

void CV_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  const AnalyticParameters& parameters) {
    if (Conveyo::Instance()) Conveyo::Analytics().SendEvent(eventName, &parameters);
}

}  // namespace tidepool::services

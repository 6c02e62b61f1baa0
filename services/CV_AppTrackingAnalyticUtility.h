#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tidepool::services {

// Attribution bookkeeping: counts the ad shows CV_AdUtility finds ready, adds their goal points and sends
// each ad goal once per device when its threshold is reached. Settings come from
// ConveyoUtilityManager::CV_AppTrackingConfig(); counters are stored in the facade's store under
// "CV_AD_INT_COUNT" (both kinds), "AppTrackingAdGoalIndex" and "AppTrackingAdGoalPoints". Without a live
// facade and utility manager nothing is counted or sent.
struct CV_AppTrackingAnalyticUtility {
    static constexpr const char* ShowCountKey = "CV_AD_INT_COUNT";
    static constexpr const char* GoalIndexKey = "AppTrackingAdGoalIndex";
    static constexpr const char* GoalPointsKey = "AppTrackingAdGoalPoints";

    static void SetInterstitialAdCount();
    static void SetRewardedAdCount();
    static void CheckAndSendAppTrackingAdGoalEvent();
    static void AdGoalEvent(int goalIndex);
    static int GetAppTrackingAdGoalIndex();
    static int GetAppTrackingAdGoalPoints();
    static void AddAppTrackingAdGoalIndex();
    static void AddAppTrackingAdGoalPoints(int points);
    // An attribution event by token with callback parameters in order; an empty token is refused with an
    // error and no token is ever written to the log.
    static void SendAppTrackingAnalyticEvent(
        const std::string& eventToken, const std::vector<std::pair<std::string, std::string>>& parameters);
};

}  // namespace tidepool::services

/*
 * Turns ad shows into points, and points into attribution goal events. A show adds 1 to the stored
 * count and its configured points to a running total; goals from the stored index onwards are then
 * sent if the total has reached their thresholds. Count, total and index live in the facade's
 * settings store. Points are not reset when a goal is sent, so thresholds are totals, not steps
 * from the previous goal.
 */
#include "services/CV_AppTrackingAnalyticUtility.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/storage/SettingsStore.h"
#include "sdk/common/Secret.h"
#include "services/AppTrackingAdGoalEventType.h"
#include "services/AppTrackingEvent.h"
#include "services/Conveyo.h"
#include "services/ConveyoUtilityManager.h"

namespace tidepool::services {
namespace {

engine::SettingsStore* Store() {
    return Conveyo::Instance() ? &Conveyo::Instance()->Store() : nullptr;
}

const CV_AppTrackingConfig* Config() {
    const ConveyoUtilityManager* manager = ConveyoUtilityManager::Instance();
    return manager ? &manager->CV_AppTrackingConfig() : nullptr;
}

const std::string& GoalToken(const CV_AppTrackingConfig& config, AppTrackingAdGoalEventType goal) {
    switch (goal) {
        case AppTrackingAdGoalEventType::AD_Goal_1:
            return config.AdGoal1ID;
        case AppTrackingAdGoalEventType::AD_Goal_2:
            return config.AdGoal2ID;
        case AppTrackingAdGoalEventType::AD_Goal_3:
            break;
    }
    // AD_Goal_3 ends here, and so would a value outside the enum; AdGoalEvent therefore checks the
    // range before its cast.
    return config.AdGoal3ID;
}

void CountShow(int CV_AppTrackingConfig::*points) {
    engine::SettingsStore* store = Store();
    const CV_AppTrackingConfig* config = Config();
    // Both are required before anything is written, so the count and the points move together.
    // With the default settings ten rewarded shows give 10 * 25 = 250 points, which reaches the
    // first threshold.
    if (!store || !config) return;
    store->SetInt(CV_AppTrackingAnalyticUtility::ShowCountKey,
                  store->GetInt(CV_AppTrackingAnalyticUtility::ShowCountKey, 0) + 1);
    CV_AppTrackingAnalyticUtility::AddAppTrackingAdGoalPoints(config->*points);
    CV_AppTrackingAnalyticUtility::CheckAndSendAppTrackingAdGoalEvent();
}

}  // namespace

void CV_AppTrackingAnalyticUtility::SetInterstitialAdCount() {
    CountShow(&CV_AppTrackingConfig::InterstitialPoint);
}

void CV_AppTrackingAnalyticUtility::SetRewardedAdCount() {
    CountShow(&CV_AppTrackingConfig::RewardedPoint);
}

void CV_AppTrackingAnalyticUtility::CheckAndSendAppTrackingAdGoalEvent() {
    const CV_AppTrackingConfig* config = Config();
    if (!config || !Store()) return;
    const auto& thresholds = config->GoalThresholdArray;
    // One call can send several goals: with {250, 400, 600}, index 0 and 420 points, goals 0 and 1
    // are sent and the index ends at 2. The thresholds must ascend, because the loop goes on past
    // an unreached one while the stored index only counts the goals handled.
    for (int index = GetAppTrackingAdGoalIndex(); index < static_cast<int>(thresholds.size()); ++index) {
        if (GetAppTrackingAdGoalPoints() >= thresholds[static_cast<size_t>(index)]) {
            AdGoalEvent(index);
            // Moved on after AdGoalEvent returns, so an exception thrown while tracking leaves the
            // goal due at the next check.
            AddAppTrackingAdGoalIndex();
        }
    }
}

// Sends without looking at points or the stored index; CheckAndSendAppTrackingAdGoalEvent does
// that, so a direct call can send a goal again.
void CV_AppTrackingAnalyticUtility::AdGoalEvent(int goalIndex) {
    const CV_AppTrackingConfig* config = Config();
    if (!config || !Conveyo::Instance()) return;
    // There are three goal tokens; a longer threshold list counts its extra goals without sending them.
    if (goalIndex < 0 || goalIndex > static_cast<int>(AppTrackingAdGoalEventType::AD_Goal_3)) {
        engine::Log::Error("Send App Tracking Analytic error - no token for ad goal " +
                           std::to_string(goalIndex + 1));
        return;
    }
    Conveyo::AppTracking().TrackEvent(
        AppTrackingEvent(GoalToken(*config, static_cast<AppTrackingAdGoalEventType>(goalIndex))));
}

int CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalIndex() {
    engine::SettingsStore* store = Store();
    return store ? store->GetInt(GoalIndexKey, 0) : 0;
}

int CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints() {
    engine::SettingsStore* store = Store();
    return store ? store->GetInt(GoalPointsKey, 0) : 0;
}

void CV_AppTrackingAnalyticUtility::AddAppTrackingAdGoalIndex() {
    if (engine::SettingsStore* store = Store())
        store->SetInt(GoalIndexKey, store->GetInt(GoalIndexKey, 0) + 1);
}

void CV_AppTrackingAnalyticUtility::AddAppTrackingAdGoalPoints(int points) {
    if (engine::SettingsStore* store = Store())
        store->SetInt(GoalPointsKey, store->GetInt(GoalPointsKey, 0) + points);
}

void CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(
    const std::string& eventToken, const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (eventToken.empty()) {
        engine::Log::Error("Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\" - while sending " +
                           eventToken);
        return;
    }
    if (!Conveyo::Instance()) return;
    // A standard exception from building or tracking the event ends in a log line instead of
    // reaching the game code.
    try {
        AppTrackingEvent event(eventToken);
        for (const auto& [key, value] : parameters) event.addCallbackParameter(key, value);
        Conveyo::AppTracking().TrackEvent(event);
    } catch (const std::exception&) {
        engine::Log::Error("Send App Tracking Analytic exception - while sending " +
                           sdk::Secret::Redact(eventToken));
    }
}

}  // namespace tidepool::services

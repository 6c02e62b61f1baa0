/*
 * Builds the shared level parameters from the current session and sends reward events that start
 * with them; session indexes count from 0, so index 4 is reported as level 5.
 */
#include "game/meta/RewardAnalytics.h"

#include "game/core/LevelIDs.h"
#include "game/core/LevelManager.h"
#include "services/CV_AnalyticsUtility.h"

namespace tidepool::meta {

services::AnalyticParameters LevelParameters(const std::string& levelNumberName) {
    const core::SessionData& session = core::LevelManager::Session();
    return {{levelNumberName, session.CurrentLevelIndex() + 1},
            {"LevelTag", std::string(core::ToString(session.CurrentLevelID()))}};
}

void SendLevelEvent(const std::string& eventName, const std::string& levelNumberName,
                    const services::AnalyticParameters& extra) {
    services::AnalyticParameters parameters = LevelParameters(levelNumberName);
    // Appended without a check for duplicates, so an extra with a standard name goes out alongside
    // the standard one.
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    services::CV_AnalyticsUtility::SendEventWithParameters(eventName, parameters);
}

}  // namespace tidepool::meta

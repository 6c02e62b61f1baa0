/*
 * Numbers the ad goals from 0, so a goal index casts directly.
 */
#pragma once

namespace tidepool::services {

enum class AppTrackingAdGoalEventType { AD_Goal_1 = 0, AD_Goal_2 = 1, AD_Goal_3 = 2 };

}  // namespace tidepool::services

/*
 * Names the analytics back ends an event can be addressed to.
 */
#pragma once

namespace tidepool::services {

enum class AnalyticPlatform { GameAnalytics = 0, Firebase = 1, Facebook = 2 };

}  // namespace tidepool::services

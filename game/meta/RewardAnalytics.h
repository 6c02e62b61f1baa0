#pragma once

#include <string>

#include "services/AnalyticParameters.h"

namespace tidepool::meta {

// The two parameters every reward event starts with: the player-facing number of the level being played,
// under levelNumberName ("Level" for the bubbles, "LevelIndex" for the chest room), and "LevelTag", the
// level identifier's name.
services::AnalyticParameters LevelParameters(const std::string& levelNumberName);

// Sends the event with those parameters and then the extra ones.
void SendLevelEvent(const std::string& eventName, const std::string& levelNumberName,
                    const services::AnalyticParameters& extra = {});

}  // namespace tidepool::meta

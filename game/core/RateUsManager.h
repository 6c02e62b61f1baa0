#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"

namespace tidepool::core {

// Offers the rate-us prompt after level completions from the configured level on (GameConfig::
// ShowRateUsAfterLevel, by player-facing number), won or lost alike; the prompt itself keeps the cadence.
class RateUsManager final : public engine::Behaviour {
public:
    // Last of the managers at start-up.
    void Initialize();

private:
    void OnLevelSessionCompleted(bool isSuccessful);

    engine::Subscription _completed;
};

}  // namespace tidepool::core

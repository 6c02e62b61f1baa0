#pragma once

#include <optional>

#include "sdk/analytics/GameAnalyticsSdk.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// GameAnalytics on this machine: every design event is journalled with whether it would have been submitted
// (not before initialisation, not while submission is switched off). Journal: gameanalytics.jsonl.
class LocalGameAnalytics final : public GameAnalyticsSdk {
public:
    LocalGameAnalytics(engine::World& world, const SdkEnvironment& environment);

    void Initialize() override;
    void NewDesignEvent(const std::string& eventName) override { Design(eventName, std::nullopt); }
    void NewDesignEvent(const std::string& eventName, float eventValue) override {
        Design(eventName, eventValue);
    }
    void SetEnabledEventSubmission(bool enabled) override;

    bool IsInitialized() const { return _initialized; }
    bool SubmissionEnabled() const { return _submissionEnabled; }

private:
    void Design(const std::string& eventName, std::optional<float> value);

    const SdkEnvironment& _environment;
    Journal _journal;
    bool _initialized = false;
    bool _submissionEnabled = true;
};

}  // namespace tidepool::sdk

#pragma once

#include "sdk/analytics/FirebaseAnalyticsSdk.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// Firebase Analytics on this machine: events and user properties are journalled with their typed parameters
// and whether collection was on. Journal: firebase_analytics.jsonl.
class LocalFirebaseAnalytics final : public FirebaseAnalyticsSdk {
public:
    LocalFirebaseAnalytics(engine::World& world, const SdkEnvironment& environment);

    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;

    bool CollectionEnabled() const { return _collectionEnabled; }

private:
    Journal _journal;
    bool _collectionEnabled = true;
};

}  // namespace tidepool::sdk

#pragma once

#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/crash/CrashlyticsSdk.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The crash reporter on this machine: every report is journalled with whether collection was on.
// Journal: crashlytics.jsonl.
class LocalCrashlytics final : public CrashlyticsSdk {
public:
    LocalCrashlytics(engine::World& world, const SdkEnvironment& environment);

    void Log(const std::string& message) override;
    void LogException(const std::string& type, const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& identifier) override;
    bool IsCrashlyticsCollectionEnabled() const override { return _collectionEnabled; }
    void SetCrashlyticsCollectionEnabled(bool enabled) override;

private:
    Journal _journal;
    bool _collectionEnabled = true;
};

}  // namespace tidepool::sdk

/*
 * Remembers only whether collection is enabled, so a caller reads back what it set; logs,
 * exceptions, keys and user ids are dropped.
 */
#pragma once

#include "services/ICrashReportManager.h"

namespace tidepool::services::development {

// Simulated crash reporting: accepts every call and sends nothing.
class CrashReportManager final : public ICrashReportManager {
public:
    void Initialize() override {}
    bool IsCrashReportCollectionEnabled() const override { return _collectionEnabled; }
    void SetCrashReportCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
    void Log(const std::string&) override {}
    void LogException(const std::exception&) override {}
    void SetCustomKey(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}

private:
    // Collection counts as enabled until a caller turns it off; the flag does not filter the calls
    // above.
    bool _collectionEnabled = true;
};

}  // namespace tidepool::services::development

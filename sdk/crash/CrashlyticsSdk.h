#pragma once

#include <string>

namespace tidepool::sdk {

// The crash reporter: breadcrumbs, non-fatal exceptions, custom keys, the user identifier and the collection
// switch.
class CrashlyticsSdk {
public:
    virtual ~CrashlyticsSdk() = default;

    virtual void Log(const std::string& message) = 0;
    virtual void LogException(const std::string& type, const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& identifier) = 0;
    virtual bool IsCrashlyticsCollectionEnabled() const = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace tidepool::sdk

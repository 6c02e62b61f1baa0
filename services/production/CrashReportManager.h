/*
 * Declares the crash reporter, which keeps the outcome of the Firebase start-up next to the plain
 * forwarding to the SDK. Initialize may be called more than once; _initCalled keeps it to one
 * subscription.
 */
#pragma once

#include "engine/core/Subscription.h"
#include "services/FirebaseInitializeStatus.h"
#include "services/ICrashReportManager.h"

namespace tidepool::sdk {
class CrashlyticsSdk;
}

namespace tidepool::services::production {

class FirebaseManager;

// The crash reporter: waits for the Firebase dependency check; reports go straight through either way.
class CrashReportManager final : public ICrashReportManager {
public:
    CrashReportManager(sdk::CrashlyticsSdk& sdk, FirebaseManager& firebase)
        : _sdk(sdk), _firebase(firebase) {}
    // The subscribed handler captures this, so a copy would leave it updating the original object.
    CrashReportManager(const CrashReportManager&) = delete;
    CrashReportManager& operator=(const CrashReportManager&) = delete;

    void Initialize() override;
    bool IsCrashReportCollectionEnabled() const override;
    void SetCrashReportCollectionEnabled(bool enabled) override;
    void Log(const std::string& message) override;
    void LogException(const std::exception& exception) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& identifier) override;

    // False both while the check is pending and after it has failed; the two cannot be told apart
    // here.
    bool IsInitialized() const { return _initialized; }

private:
    sdk::CrashlyticsSdk& _sdk;
    FirebaseManager& _firebase;
    bool _initialized = false;
    bool _initCalled = false;
    // Declared last, so it is destroyed before the flag its handler writes.
    engine::Subscription _initializeFinish;
};

}  // namespace tidepool::services::production

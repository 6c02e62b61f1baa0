#pragma once

#include <optional>
#include <string>

#include "engine/core/Subscription.h"
#include "services/AnalyticParameters.h"
#include "services/FirebaseInitializeStatus.h"

namespace tidepool::sdk {
class FirebaseAnalyticsSdk;
}

namespace tidepool::services::production {

class FirebaseManager;

// Firebase Analytics: usable only once the dependency check has succeeded; events before that are dropped,
// and a consent decision made before that waits and is applied when it succeeds.
class FirebaseAnalyticsHandler {
public:
    FirebaseAnalyticsHandler(sdk::FirebaseAnalyticsSdk& sdk, FirebaseManager& firebase)
        : _sdk(sdk), _firebase(firebase) {}
    FirebaseAnalyticsHandler(const FirebaseAnalyticsHandler&) = delete;
    FirebaseAnalyticsHandler& operator=(const FirebaseAnalyticsHandler&) = delete;

    void Initialize();
    void SendEvent(const std::string& eventName);
    // parameters may be null, which this form refuses.
    void SendEvent(const std::string& label, const AnalyticParameters* parameters);
    // parameters may be null: the event then carries only "Value".
    void SendEvent(const std::string& label, const AnalyticParameters* parameters, float value);
    void SetUserProperty(const std::string& name, const std::string& property);
    void SetConsentStatus(bool consent);

    bool IsInitialized() const { return _initialized; }

private:
    void Handle_InitializeFinish(FirebaseInitializeStatus status);

    sdk::FirebaseAnalyticsSdk& _sdk;
    FirebaseManager& _firebase;
    bool _initialized = false;
    bool _initCalled = false;
    std::optional<bool> _consentStatus;
    engine::Subscription _initializeFinish;
};

}  // namespace tidepool::services::production

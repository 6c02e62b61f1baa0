/*
 * Starts the Facebook SDK and sends app events through it. Start-up and each resume share
 * InitializeOrActivate, so a failed start is tried again on the next resume.
 */
#include "services/production/FacebookAnalyticsHandler.h"

#include "engine/log/Log.h"
#include "sdk/analytics/FacebookSdk.h"

namespace tidepool::services::production {

void FacebookAnalyticsHandler::Initialize() {
    InitializeOrActivate();
}

void FacebookAnalyticsHandler::InitializeOrActivate() {
    // Init reports back through InitCallback, which captures this, so the handler must still exist
    // at its old address then.
    if (!_sdk.IsInitialized())
        _sdk.Init(_sdk.Settings(), "en_US", [this] { InitCallback(); });
    else
        _sdk.ActivateApp();
}

void FacebookAnalyticsHandler::InitCallback() {
    if (!_sdk.IsInitialized()) {
        engine::Log::Warning("Failed to Initialize the Facebook SDK");
        return;
    }
    _sdk.ActivateApp();
    // Read at this moment because SetConsentStatus ignores consent given before the SDK is
    // initialized.
    _sdk.SetAdvertiserIdCollectionEnabled(_canCollectPersonalInfo());
}

void FacebookAnalyticsHandler::SendEvent(const std::string& eventName, std::optional<float> value,
                                         const AnalyticParameters* parameters) {
    // Events sent before the SDK is ready are dropped, not queued.
    if (!_sdk.IsInitialized()) {
        engine::Log::Warning("Facebook Analytics not initialized");
        return;
    }
    _sdk.LogAppEvent(eventName, value, parameters);
}

void FacebookAnalyticsHandler::SetConsentStatus(bool consent) {
    if (_sdk.IsInitialized()) _sdk.SetAdvertiserIdCollectionEnabled(consent);
}

void FacebookAnalyticsHandler::OnApplicationPause(bool paused) {
    if (!paused) InitializeOrActivate();
}

}  // namespace tidepool::services::production

/*
 * Declares the analytics manager, which owns one handler per SDK and the two flags that gate
 * sending. Both flags start false, so events flow only after EnableAnalytics and Initialize have
 * been called, in either order. DisableAnalytics stops sending but keeps the handlers initialized,
 * so enabling again needs no new Initialize.
 */
#pragma once

#include "services/IAnalyticManager.h"
#include "services/production/FacebookAnalyticsHandler.h"
#include "services/production/FirebaseAnalyticsHandler.h"
#include "services/production/GameAnalyticsHandler.h"

namespace tidepool::services::production {

// The analytics fan-out to GameAnalytics, Firebase and Facebook (one handler each).
class AnalyticManager final : public IAnalyticManager {
public:
    // The handlers are built in place: their SDK callbacks refer to them.
    AnalyticManager(sdk::GameAnalyticsSdk& gameAnalytics, engine::Scene& scene,
                    sdk::FirebaseAnalyticsSdk& firebase, FirebaseManager& firebaseManager,
                    sdk::FacebookSdk& facebook, std::function<bool()> canCollectPersonalInfo);
    // A copy would hold handlers at new addresses while the SDK callbacks still point to the old
    // ones.
    AnalyticManager(const AnalyticManager&) = delete;
    AnalyticManager& operator=(const AnalyticManager&) = delete;

    void Initialize() override;
    void EnableAnalytics() override { _isEnabled = true; }
    void DisableAnalytics() override { _isEnabled = false; }
    bool IsEnabled() const override { return _isEnabled; }
    // Stays true once Initialize has run; nothing here resets it.
    bool IsInitialized() const override { return _isInitialized; }
    void SetConsentStatus(bool consentStatus) override;

    // The platform list must not be empty; an empty one is logged as an error and nothing is sent.
    void SendEvent(const std::string& eventName, const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& eventName, float value,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters* parameters) override;
    void SendEvent(const std::string& label, const AnalyticParameters* parameters, float value) override;

    void SetCustomDimension(const std::string& label, int value,
                            const std::vector<std::pair<std::string, int>>& dimension) override;
    void SetUserProperty(const std::string& propertyLabel, int value,
                         const std::vector<int>& valueList) override;
    void SetUserProperty(const std::string& propertyLabel, const std::string& value) override;

    void OnApplicationPause(bool paused) override;

    // Direct access to the handler, past the Sending gate that the methods above apply.
    FirebaseAnalyticsHandler& Firebase() { return _firebase; }

private:
    // Read anew on each call, so a change of either flag takes effect with the next event.
    bool Sending() const { return _isEnabled && _isInitialized; }

    GameAnalyticsHandler _gameAnalytics;
    FirebaseAnalyticsHandler _firebase;
    FacebookAnalyticsHandler _facebook;
    bool _isEnabled = false;
    bool _isInitialized = false;
};

}  // namespace tidepool::services::production

/*
 * Sends design events and the consent switch to the GameAnalytics SDK, whose scene object is
 * created by Initialize.
 */
#include "services/production/GameAnalyticsHandler.h"

#include "engine/core/Scene.h"
#include "sdk/analytics/GameAnalyticsSdk.h"
#include "sdk/common/SdkComponent.h"

namespace tidepool::services::production {

void GameAnalyticsHandler::Initialize() {
    // The object is created only while none is held, so repeated calls do not add a second one;
    // the SDK is still initialised each time.
    if (!_sdkObject) {
        engine::GameObject& object = _scene.CreateGameObject("GameAnalytics");
        object.AddComponent<sdk::SdkComponent>("GameAnalytics");
        _sdkObject = object;
    }
    _sdk.Initialize();
}

void GameAnalyticsHandler::SendEvent(const std::string& eventName) {
    _sdk.NewDesignEvent(eventName);
}

void GameAnalyticsHandler::SendEvent(const std::string& eventName, float value) {
    _sdk.NewDesignEvent(eventName, value);
}

void GameAnalyticsHandler::SetConsentStatus(bool consent) {
    _sdk.SetEnabledEventSubmission(consent);
}

}  // namespace tidepool::services::production

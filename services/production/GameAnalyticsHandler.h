#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace tidepool::engine {
class GameObject;
class Scene;
}  // namespace tidepool::engine

namespace tidepool::sdk {
class GameAnalyticsSdk;
}

namespace tidepool::services::production {

// GameAnalytics: design events with or without a value; consent switches event submission.
class GameAnalyticsHandler {
public:
    GameAnalyticsHandler(sdk::GameAnalyticsSdk& sdk, engine::Scene& scene) : _sdk(sdk), _scene(scene) {}
    GameAnalyticsHandler(const GameAnalyticsHandler&) = delete;
    GameAnalyticsHandler& operator=(const GameAnalyticsHandler&) = delete;

    // Puts the SDK's "GameAnalytics" object in the scene, then initialises the SDK.
    void Initialize();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, float value);
    void SetConsentStatus(bool consent);

private:
    sdk::GameAnalyticsSdk& _sdk;
    engine::Scene& _scene;
    engine::Ref<engine::GameObject> _sdkObject;
};

}  // namespace tidepool::services::production

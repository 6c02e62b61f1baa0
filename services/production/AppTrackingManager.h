/*
 * Declares the attribution manager, whose config stays unset until Initialize. Until then the id
 * getters return empty strings and TrackUCS does nothing. TrackEvent does not look at the config.
 */
#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "services/AppTrackingManagerConfig.h"
#include "services/IAppTrackingManager.h"

namespace tidepool::engine {
class GameObject;
class Scene;
}  // namespace tidepool::engine

namespace tidepool::sdk {
class AttributionSdk;
}

namespace tidepool::services::production {

// Attribution: starts the SDK with the app token of the config and tracks events by token.
class AppTrackingManager final : public IAppTrackingManager {
public:
    // The SDK and the scene are kept as references and must outlive the manager.
    AppTrackingManager(sdk::AttributionSdk& sdk, engine::Scene& scene) : _sdk(sdk), _scene(scene) {}

    void Initialize(const AppTrackingManagerConfig& config) override;
    void TrackEvent(const AppTrackingEvent& event) override;
    void TrackUCS(bool status) override;
    std::string GetInterstitialEventId() const override {
        return _config ? _config->interstitialEventId : "";
    }
    // Token for the moment the game asks for an interstitial; AdManager reads it anew for each
    // ask, so it follows a later Initialize.
    std::string GetInterstitialOpportunityEventId() const override {
        return _config ? _config->interstitialOppEventId : "";
    }
    std::string GetRewardedEventId() const override { return _config ? _config->rewardedEventId : ""; }
    std::string GetRewardedOpportunityEventId() const override {
        return _config ? _config->rewardedOppEventId : "";
    }

private:
    sdk::AttributionSdk& _sdk;
    engine::Scene& _scene;
    // A copy, so the caller's config may go away after Initialize.
    std::optional<AppTrackingManagerConfig> _config;
    // Marks that the scene object exists, so Initialize does not create a second one.
    engine::Ref<engine::GameObject> _sdkObject;
};

}  // namespace tidepool::services::production

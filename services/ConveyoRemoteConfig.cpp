// The facade's side of the seam with the remote-configuration package: starting it, and the hooks through
// which its settings reach the ad layer, analytics and attribution.
#include "engine/core/World.h"
#include "remote_config/RCClientSetup.h"
#include "remote_config/RCDefaultValues.h"
#include "remote_config/RCManager.h"
#include "sdk/common/SdkSuite.h"
#include "services/CV_AnalyticsUtility.h"
#include "services/CV_AppTrackingAnalyticUtility.h"
#include "services/Conveyo.h"
#include "services/ConveyoLogger.h"
#include "services/ConveyoUtilityManager.h"

namespace tidepool::services {
namespace {

// Adapts the remote-config manager to the link the facade holds. Only the fetch needs the manager;
// the gap is read from RCDefaultValues, so it can be answered even when the reference is empty.
class BivarixRemoteConfigLink final : public RemoteConfigLink {
public:
    explicit BivarixRemoteConfigLink(remote_config::RCManager& manager) : _manager(manager) {}

    void InGameFetch() override {
        if (_manager) _manager->InGameFetch();
    }
    int InterstitialShowGap() const override { return remote_config::RCDefaultValues::InterstitialShowGap(); }

private:
    engine::Ref<remote_config::RCManager> _manager;
};

// The manager may outlive the facade, so every hook goes through the live facade and does nothing without it.
remote_config::ServicesBridge Bridge(std::string applicationVersion) {
    remote_config::ServicesBridge bridge;
    bridge.setInterstitialParameters = [](std::vector<int> gaps) {
        // Ads() throws std::logic_error without a live facade, so Instance() is tested first, here
        // and in the three hooks below.
        if (Conveyo::Instance()) Conveyo::Ads().SetInterstitialParameters(std::move(gaps));
    };
    bridge.setRewardedVideoParameters = [](std::vector<int> gaps) {
        if (Conveyo::Instance()) Conveyo::Ads().SetRewardedVideoParameters(std::move(gaps));
    };
    bridge.setMopubStatus = [](bool enabled) {
        if (Conveyo::Instance()) Conveyo::Ads().SetMopubStatus(enabled);
    };
    bridge.restartAds = [] {
        if (Conveyo::Instance()) Conveyo::Ads().Restart();
    };
    bridge.sendAnalyticsEvent = [](const std::string& name,
                                   const remote_config::ServicesBridge::Parameters& pairs) {
        AnalyticParameters parameters;
        // Pairs are appended in iteration order, turning the package's parameter type into the one
        // CV_AnalyticsUtility takes.
        for (const auto& [key, value] : pairs) parameters.emplace_back(key, value);
        CV_AnalyticsUtility::SendEventWithParameters(name, parameters);
    };
    bridge.sendAppTrackingEvent = [](const std::string& token,
                                     const remote_config::ServicesBridge::Parameters& pairs) {
        CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(token, pairs);
    };
    // The token is looked up at each call rather than captured, because the pacing object is
    // created after the facade; until it exists the answer is nullopt.
    bridge.remoteConfigToken = []() -> std::optional<std::string> {
        const ConveyoUtilityManager* manager = ConveyoUtilityManager::Instance();
        if (!manager) return std::nullopt;
        return manager->CV_AppTrackingConfig().RemoteConfigToken;
    };
    // The lambda owns its copy of the version, so this hook still answers after the facade is
    // gone.
    bridge.applicationVersion = [version = std::move(applicationVersion)] { return version; };
    return bridge;
}

}  // namespace

void Conveyo::SetRemoteConfigManager(remote_config::RCManager& manager) {
    _rCManager = manager;
    // Replaces any link set earlier through SetRemoteConfigLink, so that the link and _rCManager
    // refer to the same manager.
    _remoteConfig = std::make_unique<BivarixRemoteConfigLink>(manager);
}

void Conveyo::InitializeRemoteConfig(const remote_config::UserAttributes& userAttributes) {
    if (!_inCharge) return;
    if (!_rCManager) {
        remote_config::RCManager* found = world().FindObjectOfType<remote_config::RCManager>();
        if (!found) {
            // Returning here leaves _remoteConfig as it was; while that is null,
            // ConveyoUtilityManager paces interstitials with its built-in 15 seconds.
            ConveyoLogger::LogError(
                "there is no remote-config manager in the scene; the game runs on defaults");
            return;
        }
        SetRemoteConfigManager(*found);
    }
    // _sdks must be built by now, since it is dereferenced for the application version. Ownership
    // of the set-up passes to the manager's call.
    _rCManager->Initialize(std::make_unique<remote_config::RCClientSetup>(
        userAttributes, remote_config::AppAttributes{}, Bridge(_sdks->Environment().applicationVersion)));
}

}  // namespace tidepool::services

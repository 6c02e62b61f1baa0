/*
 * Connects the remote-config manager and the services layer in both directions.
 * InitializeRemoteConfig gives the facade a link through which it can ask the manager for a fetch,
 * and gives the manager a client set-up holding a bridge of callbacks into ads, analytics and
 * attribution. The callbacks capture no service objects; they look them up on each call, so they
 * can be created before those services are ready.
 */
#include "game/core/RemoteConfigStart.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "remote_config/RCClientSetup.h"
#include "remote_config/RCDefaultValues.h"
#include "remote_config/RCManager.h"
#include "services/CV_AnalyticsUtility.h"
#include "services/CV_AppTrackingAnalyticUtility.h"
#include "services/Conveyo.h"
#include "services/ConveyoUtilityManager.h"
#include "services/RemoteConfigLink.h"

namespace tidepool::core {
namespace {

// The facade's view of the remote-config manager.
class RCManagerLink final : public services::RemoteConfigLink {
public:
    explicit RCManagerLink(remote_config::RCManager& manager) : _manager(manager) {}

    void InGameFetch() override {
        // The manager may be gone while the facade still holds this link; the fetch is then
        // skipped.
        if (remote_config::RCManager* manager = _manager.get()) manager->InGameFetch();
    }
    // Comes from a static call, so it needs no live manager.
    int InterstitialShowGap() const override { return remote_config::RCDefaultValues::InterstitialShowGap(); }

private:
    engine::Ref<remote_config::RCManager> _manager;
};

// Runs an ad call on the live facade's ad manager; without one there is nothing to configure.
template <class F>
void WithAds(F&& call) {
    // The facade is tested before Ads() is called; without it the call is dropped, not queued for
    // later.
    if (services::Conveyo::Instance()) call(services::Conveyo::Ads());
}

remote_config::ServicesBridge MakeBridge() {
    remote_config::ServicesBridge bridge;
    bridge.setInterstitialParameters = [](std::vector<int> gaps) {
        // Capturing gaps by reference works because WithAds runs the inner lambda before this one
        // returns; the list is then moved on rather than copied.
        WithAds([&](services::IAdManager& ads) { ads.SetInterstitialParameters(std::move(gaps)); });
    };
    bridge.setRewardedVideoParameters = [](std::vector<int> gaps) {
        WithAds([&](services::IAdManager& ads) { ads.SetRewardedVideoParameters(std::move(gaps)); });
    };
    bridge.setMopubStatus = [](bool enabled) {
        WithAds([&](services::IAdManager& ads) { ads.SetMopubStatus(enabled); });
    };
    bridge.restartAds = [] { WithAds([](services::IAdManager& ads) { ads.Restart(); }); };
    bridge.sendAnalyticsEvent = [](const std::string& name, const remote_config::ServicesBridge::Parameters& parameters) {
        services::AnalyticParameters values;
        // Analytics takes typed values, so each one is wrapped in an AnalyticValue; the
        // attribution hook below passes the same parameters on unchanged.
        for (const auto& [key, value] : parameters) values.emplace_back(key, services::AnalyticValue{value});
        services::CV_AnalyticsUtility::SendEventWithParameters(name, values);
    };
    bridge.sendAppTrackingEvent = [](const std::string& token, const remote_config::ServicesBridge::Parameters& parameters) {
        services::CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(token, parameters);
    };
    bridge.remoteConfigToken = []() -> std::optional<std::string> {
        const services::ConveyoUtilityManager* utility = services::ConveyoUtilityManager::Instance();
        // A missing pacing object yields no token at all, which the caller can tell apart from a
        // token that is present.
        if (!utility) return std::nullopt;
        return utility->CV_AppTrackingConfig().RemoteConfigToken;
    };
    bridge.applicationVersion = [] { return std::string(kApplicationVersion); };
    return bridge;
}

}  // namespace

void InitializeRemoteConfig(remote_config::RCManager& manager, remote_config::UserAttributes userAttributes) {
    // The link is in place before the manager starts. Without a facade only the link is left out:
    // the manager is still initialized with the full bridge.
    if (services::Conveyo* facade = services::Conveyo::Instance())
        facade->SetRemoteConfigLink(std::make_unique<RCManagerLink>(manager));
    else
        engine::Log::Warning("Remote configuration starts without the services facade: no fetch at new sessions");
    manager.Initialize(std::make_unique<remote_config::RCClientSetup>(std::move(userAttributes),
                                                                      remote_config::AppAttributes{}, MakeBridge()));
}

}  // namespace tidepool::core

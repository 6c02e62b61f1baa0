/*
 * Starts the attribution SDK and turns the game's tracking events into SDK events. Initialize
 * keeps the config, which TrackUCS and the id getters read later. TrackEvent copies over just the
 * fields that are set.
 */
#include "services/production/AppTrackingManager.h"

#include "engine/core/Scene.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/common/SdkComponent.h"
#include "services/AppTrackingEvent.h"

namespace tidepool::services::production {
namespace {
// The list is flat: key, value, key, value. A last key without a value is dropped, so "a", "1",
// "b" adds a=1 alone. Writing i + 1 < size() also avoids the unsigned wrap of size() - 1 on an
// empty list.
template <class Add>
void AddPairs(const std::vector<std::string>& list, Add&& add) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) add(list[i], list[i + 1]);
}
}  // namespace

void AppTrackingManager::Initialize(const AppTrackingManagerConfig& config) {
    _config = config;
    // The scene object is created once; a repeated call replaces the config and starts the SDK
    // again.
    if (!_sdkObject) {
        engine::GameObject& object = _scene.CreateGameObject("Adjust");
        object.AddComponent<sdk::SdkComponent>("Adjust");
        _sdkObject = object;
    }
    _sdk.Start(
        {config.appToken, sdk::AttributionEnvironment::Production, sdk::AttributionLogLevel::Suppress});
}

void AppTrackingManager::TrackEvent(const AppTrackingEvent& event) {
    sdk::AttributionEvent sdkEvent(event.eventToken());
    // Revenue needs both a currency and an amount. Presence is tested, not size, so an amount of 0
    // is still set.
    if (!event.currency().empty() && event.revenue()) sdkEvent.SetRevenue(*event.revenue(), event.currency());
    AddPairs(event.callbackList(),
             [&](const std::string& k, const std::string& v) { sdkEvent.AddCallbackParameter(k, v); });
    AddPairs(event.partnerList(),
             [&](const std::string& k, const std::string& v) { sdkEvent.AddPartnerParameter(k, v); });
    if (!event.transactionId().empty()) sdkEvent.transactionId = event.transactionId();
    if (!event.callbackId().empty()) sdkEvent.callbackId = event.callbackId();
    _sdk.TrackEvent(sdkEvent);
}

void AppTrackingManager::TrackUCS(bool status) {
    if (!_config || _config->ucsId.empty()) return;
    AppTrackingEvent event(_config->ucsId);
    event.addCallbackParameter("ok", status ? "1" : "0");
    TrackEvent(event);
}

}  // namespace tidepool::services::production

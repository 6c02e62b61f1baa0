/*
 * Distributes each analytics call to the handlers of the three SDKs. Sends pass two gates: the
 * manager must be enabled and initialized, or the call is dropped without a log line. Overloads
 * with a platform list go to the platforms named, in list order; overloads with parameters go to
 * Firebase and Facebook. User properties and banded dimensions reach Firebase alone.
 * Initialization and consent are passed on regardless of the enabled flag.
 */
#include "services/production/AnalyticManager.h"

#include "engine/log/Log.h"
#include "services/AnalyticBanding.h"

namespace tidepool::services::production {

AnalyticManager::AnalyticManager(sdk::GameAnalyticsSdk& gameAnalytics, engine::Scene& scene,
                                 sdk::FirebaseAnalyticsSdk& firebase, FirebaseManager& firebaseManager,
                                 sdk::FacebookSdk& facebook, std::function<bool()> canCollectPersonalInfo)
    : _gameAnalytics(gameAnalytics, scene),
      _firebase(firebase, firebaseManager),
      _facebook(facebook, std::move(canCollectPersonalInfo)) {}

void AnalyticManager::Initialize() {
    _gameAnalytics.Initialize();
    _facebook.Initialize();
    _firebase.Initialize();
    // Means that the handlers have been started, not that their SDKs are ready. Facebook, for one,
    // finishes in a callback, and its handler drops events with a warning until then.
    _isInitialized = true;
}

// Not gated by Sending, so consent is passed on even while analytics are disabled.
void AnalyticManager::SetConsentStatus(bool consentStatus) {
    _gameAnalytics.SetConsentStatus(consentStatus);
    _facebook.SetConsentStatus(consentStatus);
    _firebase.SetConsentStatus(consentStatus);
}

void AnalyticManager::SendEvent(const std::string& eventName,
                                const std::vector<AnalyticPlatform>& platforms) {
    if (!Sending()) return;
    // An empty list would make the loop do nothing, so the mistake is logged. This is checked
    // after Sending, so a disabled manager does not log it.
    if (platforms.empty()) {
        engine::Log::Error(
            "Conveyo - AnalyticManager - SendEvent (string label, params AnalyticPlatform[] platforms) "
            "- You should have at least one AnalyticPlatform");
        return;
    }
    // The list is not checked for duplicates: a platform named twice gets the event twice.
    for (const AnalyticPlatform platform : platforms) {
        switch (platform) {
            case AnalyticPlatform::Facebook:
                // No value and no parameters: nullopt keeps "no value" distinct from a value of 0.
                _facebook.SendEvent(eventName, std::nullopt, nullptr);
                break;
            case AnalyticPlatform::Firebase:
                _firebase.SendEvent(eventName);
                break;
            case AnalyticPlatform::GameAnalytics:
                _gameAnalytics.SendEvent(eventName);
                break;
        }
    }
}

void AnalyticManager::SendEvent(const std::string& eventName, float value,
                                const std::vector<AnalyticPlatform>& platforms) {
    if (!Sending()) return;
    if (platforms.empty()) {
        engine::Log::Error(
            "Conveyo - AnalyticManager - SendEvent (string label, float value, params "
            "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
        return;
    }
    for (const AnalyticPlatform platform : platforms) {
        switch (platform) {
            case AnalyticPlatform::Facebook:
                _facebook.SendEvent(eventName, value, nullptr);
                break;
            case AnalyticPlatform::Firebase:
                // The Firebase handler takes the parameters before the value, the Facebook handler
                // the value before the parameters.
                _firebase.SendEvent(eventName, nullptr, value);
                break;
            case AnalyticPlatform::GameAnalytics:
                _gameAnalytics.SendEvent(eventName, value);
                break;
        }
    }
}

// Has no platform list, and GameAnalytics gets nothing from it. A caller that wants the event
// there too sends it separately, as AdAnalytics does.
void AnalyticManager::SendEvent(const std::string& label, const AnalyticParameters* parameters) {
    if (!Sending()) return;
    _firebase.SendEvent(label, parameters);
    _facebook.SendEvent(label, std::nullopt, parameters);
}

void AnalyticManager::SendEvent(const std::string& label, const AnalyticParameters* parameters, float value) {
    if (!Sending()) return;
    _firebase.SendEvent(label, parameters, value);
    _facebook.SendEvent(label, value, parameters);
}

void AnalyticManager::SetCustomDimension(const std::string& label, int value,
                                         const std::vector<std::pair<std::string, int>>& dimension) {
    if (!Sending()) return;
    // The thresholds keep the order of dimension, so the index that ChooseBand returns also finds
    // the label. With {"low", 10} and {"high", 100}, index 1 sets "high". Without a band the
    // property is left alone.
    std::vector<int> thresholds;
    for (const auto& band : dimension) thresholds.push_back(band.second);
    if (const auto band = ChooseBand(value, thresholds))
        _firebase.SetUserProperty(label, dimension[*band].first);
}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, int value,
                                      const std::vector<int>& valueList) {
    if (!Sending()) return;
    // Sends the chosen list entry as text, not the value itself: with the list 5, 10, 50 and index
    // 1, the property becomes "10".
    if (const auto band = ChooseBand(value, valueList))
        _firebase.SetUserProperty(propertyLabel, std::to_string(valueList[*band]));
}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, const std::string& value) {
    if (Sending()) _firebase.SetUserProperty(propertyLabel, value);
}

// Only the Facebook handler needs this, to activate the app again on resume.
void AnalyticManager::OnApplicationPause(bool paused) {
    if (Sending()) _facebook.OnApplicationPause(paused);
}

}  // namespace tidepool::services::production

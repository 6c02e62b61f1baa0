/*
 * Passes analytics events, user properties and consent to the Firebase SDK, with _initialized as
 * the gate in front of every SDK call. Initialize listens to the manager's dependency check, and
 * Handle_InitializeFinish opens the gate when the check succeeds. Event parameters go through
 * Convert first, and one unsuitable parameter stops the whole event.
 */
#include "services/production/FirebaseAnalyticsHandler.h"

#include "engine/log/Log.h"
#include "sdk/analytics/FirebaseAnalyticsSdk.h"
#include "services/production/FirebaseManager.h"

namespace tidepool::services::production {
namespace {

// Firebase takes text, number and integer parameters; float and double become numbers, int and long integers.
// Anything else (bool) names the parameter in the error and the event is not sent.
std::optional<std::vector<sdk::FirebaseParameter>> Convert(const AnalyticParameters& parameters,
                                                           const char* form) {
    std::vector<sdk::FirebaseParameter> converted;
    for (const auto& [name, value] : parameters) {
        sdk::FirebaseParameter parameter{name, {}};
        // The lambda returns false for an unsupported type. The loop then gives up at once, so
        // only the first bad parameter is logged.
        const bool accepted = std::visit(
            [&parameter](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The types are compared exactly, with no implicit conversion. A bool is therefore
                // refused rather than sent as the integer 0 or 1.
                if constexpr (std::is_same_v<T, std::string>)
                    parameter.value = v;
                else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                    parameter.value = static_cast<double>(v);
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>)
                    parameter.value = static_cast<std::int64_t>(v);
                else
                    return false;
                return true;
            },
            value);
        if (!accepted) {
            engine::Log::Error(std::string("FirebaseAnalyticsHandler - SendEvent ") + form +
                               " - Parameter (" + name + ") type must be string, float, double, int, long");
            return std::nullopt;
        }
        converted.push_back(std::move(parameter));
    }
    return converted;
}

}  // namespace

void FirebaseAnalyticsHandler::Initialize() {
    // Subscribing comes before the status is read and the check is started, so a result that
    // arrives during either step is not missed. A repeated call adds no second subscription.
    if (!_initCalled)
        _initializeFinish = _firebase.OnInitializeFinish.Subscribe(
            [this](FirebaseInitializeStatus status) { Handle_InitializeFinish(status); });
    const FirebaseInitializeStatus status = _firebase.InitializeStatus();
    // A finished check raises no further event, so its result is handed over directly. While the
    // status is Initializing nothing is done here, because the event will follow.
    if (status == FirebaseInitializeStatus::Initialized ||
        status == FirebaseInitializeStatus::InitializeError)
        Handle_InitializeFinish(status);
    else if (status == FirebaseInitializeStatus::None)
        _firebase.Initialize();
    _initCalled = true;
}

void FirebaseAnalyticsHandler::Handle_InitializeFinish(FirebaseInitializeStatus status) {
    _initialized = status == FirebaseInitializeStatus::Initialized;
    // _initialized must be set by now, or SetConsentStatus would only store the decision again.
    // The exchange empties the stored value, so it is applied once.
    if (_initialized && _consentStatus) SetConsentStatus(*std::exchange(_consentStatus, std::nullopt));
}

void FirebaseAnalyticsHandler::SetConsentStatus(bool consent) {
    if (_initialized)
        _sdk.SetAnalyticsCollectionEnabled(consent);
    else
        _consentStatus = consent;
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& eventName) {
    if (_initialized) _sdk.LogEvent(eventName);
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& label, const AnalyticParameters* parameters) {
    if (!parameters) {
        engine::Log::Error(
            "FirebaseAnalyticsHandler - SendEvent (string label, Dictionary<string, object> parameters) - "
            "parameters "
            "can not be null if you use this method. If parameters will be null, then please use "
            "FirebaseAnalyticsHandler.SendEvent(string eventName).");
        return;
    }
    // Conversion runs even before initialisation, so a wrong parameter type is logged although the
    // event would be dropped anyway.
    const auto converted = Convert(*parameters, "(string label, Dictionary<string, object> parameters)");
    if (converted && _initialized) _sdk.LogEvent(label, *converted);
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& label, const AnalyticParameters* parameters,
                                         float value) {
    // An empty list stands for null parameters, while nullopt means that conversion failed. Only
    // the latter stops the event.
    auto converted =
        parameters
            ? Convert(*parameters, "(string label, Dictionary<string, object> parameters, float value)")
            : std::optional<std::vector<sdk::FirebaseParameter>>(std::in_place);
    if (!converted) return;
    converted->push_back({"Value", static_cast<double>(value)});
    if (_initialized) _sdk.LogEvent(label, *converted);
}

void FirebaseAnalyticsHandler::SetUserProperty(const std::string& name, const std::string& property) {
    if (_initialized) _sdk.SetUserProperty(name, property);
}

}  // namespace tidepool::services::production

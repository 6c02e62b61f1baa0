/*
 * Connects the ad SDK's consent dialog and status to the game's own events and keeps the player's
 * decision in a stored flag. SDK notices are passed on through the subscriptions made in the
 * constructor. Grant and revoke write the flag first and then tell the SDK.
 */
#include "services/production/GDPRManager.h"

#include "sdk/consent/ConsentSdk.h"

namespace tidepool::services::production {
namespace {
// Goes by number, so both enums must keep the same values in the same order.
Consent::Status Convert(sdk::ConsentStatus status) {
    return static_cast<Consent::Status>(static_cast<int>(status));
}
}  // namespace

GDPRManager::GDPRManager(sdk::ConsentSdk& sdk, engine::SettingsStore& store) : _sdk(sdk), _flag(store) {
    _sdkSubscriptions += _sdk.OnConsentDialogLoadedEvent.Subscribe([this] {
        if (_showConsentImmediately) {
            // Cleared before the call, because ShowConsentDialog sets it again if the dialog turns
            // out not to be ready.
            _showConsentImmediately = false;
            ShowConsentDialog();
        }
        OnConsentDialogLoaded.Raise();
    });
    _sdkSubscriptions += _sdk.OnConsentDialogFailedEvent.Subscribe(
        [this](std::string error) { OnConsentDialogFailed.Raise(error); });
    _sdkSubscriptions += _sdk.OnConsentDialogShownEvent.Subscribe([this] { OnConsentDialogShown.Raise(); });
    _sdkSubscriptions += _sdk.OnConsentStatusChangedEvent.Subscribe(
        [this](sdk::ConsentStatus oldStatus, sdk::ConsentStatus newStatus, bool canCollect) {
            OnConsentStatusChanged.Raise(Convert(oldStatus), Convert(newStatus), canCollect);
        });
}

std::optional<bool> GDPRManager::IsGdprApplicable() const {
    return _sdk.IsGdprApplicable();
}
bool GDPRManager::ShouldShowConsentDialog() const {
    return _sdk.ShouldShowConsentDialog();
}
void GDPRManager::LoadConsentDialog() {
    _sdk.LoadConsentDialog();
}
bool GDPRManager::IsConsentDialogReady() const {
    return _sdk.IsConsentDialogReady();
}
bool GDPRManager::CanCollectPersonalInfo() const {
    return _sdk.CanCollectPersonalInfo();
}
Consent::Status GDPRManager::GetCurrentConsentStatus() const {
    return Convert(_sdk.CurrentConsentStatus());
}

void GDPRManager::ShowConsentDialog() {
    if (_sdk.IsConsentDialogReady()) {
        _sdk.ShowConsentDialog();
        return;
    }
    _showConsentImmediately = true;
    _sdk.LoadConsentDialog();
}

void GDPRManager::StoreDecision(bool consent) {
    // Only the first change since the last take is remembered. From a flag of false, grant, revoke
    // and grant still leave false here.
    if (!_decisionBeforeChange) _decisionBeforeChange = _flag.Get();
    _flag.Set(consent);
}

// Reading also forgets the old value. After a grant on a false flag the first call returns false
// and the second returns true, the current flag.
bool GDPRManager::TakeDecisionBeforeChange() {
    const bool decision = _decisionBeforeChange.value_or(_flag.Get());
    _decisionBeforeChange.reset();
    return decision;
}

void GDPRManager::GrantConsent() {
    // Stored before the SDK is told, so a status handler that runs during the call already reads
    // the new flag.
    StoreDecision(true);
    _sdk.GrantConsent();
}

void GDPRManager::RevokeConsent() {
    StoreDecision(false);
    _sdk.RevokeConsent();
}

}  // namespace tidepool::services::production

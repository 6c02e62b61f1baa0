#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "services/Consent.h"

namespace tidepool::services {

// Consent: the ad SDK's consent functions (it owns the dialog and the decision whether consent rules apply)
// and the stored flag CV_GDPR_CONSENT that the ad layer starts with and the facade compares on every change.
class IGDPRManager {
public:
    virtual ~IGDPRManager() = default;

    virtual std::optional<bool> IsGdprApplicable() const = 0;  // none: not known yet
    virtual bool ShouldShowConsentDialog() const = 0;
    virtual void LoadConsentDialog() = 0;
    virtual bool IsConsentDialogReady() const = 0;
    virtual void ShowConsentDialog() = 0;
    virtual bool CanCollectPersonalInfo() const = 0;
    virtual Consent::Status GetCurrentConsentStatus() const = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;
    virtual bool CV_GDPR_CONSENT() const = 0;
    virtual void SetCV_GDPR_CONSENT(bool consent) = 0;
    // The decision the layer last acted on: the stored flag, or, while a grant or revoke is on its way to the
    // SDK, the flag as it was before that call (which has already stored the new decision). Reading it ends
    // the wait. The facade compares a reported change with this, so a grant or revoke is reported once.
    virtual bool TakeDecisionBeforeChange() = 0;

    engine::Event<> OnConsentDialogLoaded;
    engine::Event<std::string> OnConsentDialogFailed;
    engine::Event<> OnConsentDialogShown;
    engine::Event<Consent::Status, Consent::Status, bool> OnConsentStatusChanged;  // old, new, can collect
};

}  // namespace tidepool::services

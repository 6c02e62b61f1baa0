#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/consent/ConsentStatus.h"

namespace tidepool::sdk {

// The consent functions of the ad-mediation SDK: it owns the consent dialog and the legal decision whether
// consent rules apply. Notifications arrive on the main thread.
class ConsentSdk {
public:
    virtual ~ConsentSdk() = default;

    virtual std::optional<bool> IsGdprApplicable() const = 0;  // none: not known yet
    virtual bool ShouldShowConsentDialog() const = 0;
    virtual void LoadConsentDialog() = 0;
    virtual bool IsConsentDialogReady() const = 0;
    virtual void ShowConsentDialog() = 0;
    virtual bool CanCollectPersonalInfo() const = 0;
    virtual ConsentStatus CurrentConsentStatus() const = 0;
    // The partner interface: the publisher records a decision taken elsewhere.
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;

    engine::Event<> OnConsentDialogLoadedEvent;
    engine::Event<std::string> OnConsentDialogFailedEvent;
    engine::Event<> OnConsentDialogShownEvent;
    engine::Event<ConsentStatus, ConsentStatus, bool> OnConsentStatusChangedEvent;  // old, new, can collect
};

}  // namespace tidepool::sdk

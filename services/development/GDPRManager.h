#pragma once

#include "services/GDPRConsentFlag.h"
#include "services/IGDPRManager.h"

namespace tidepool::services::development {

// Simulated consent: the rules apply, consent is always given, the dialog is always ready and never needed;
// only the stored flag works as in production.
class GDPRManager final : public IGDPRManager {
public:
    explicit GDPRManager(engine::SettingsStore& store) : _flag(store) {}

    std::optional<bool> IsGdprApplicable() const override { return true; }
    bool ShouldShowConsentDialog() const override { return false; }
    void LoadConsentDialog() override {}
    bool IsConsentDialogReady() const override { return true; }
    void ShowConsentDialog() override {}
    bool CanCollectPersonalInfo() const override { return true; }
    Consent::Status GetCurrentConsentStatus() const override { return Consent::Status::Consented; }
    void GrantConsent() override {}
    void RevokeConsent() override {}
    bool CV_GDPR_CONSENT() const override { return _flag.Get(); }
    void SetCV_GDPR_CONSENT(bool consent) override { _flag.Set(consent); }
    bool TakeDecisionBeforeChange() override { return _flag.Get(); }

private:
    GDPRConsentFlag _flag;
};

}  // namespace tidepool::services::development

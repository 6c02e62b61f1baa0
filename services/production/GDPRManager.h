#pragma once

#include "engine/core/Subscription.h"
#include "services/GDPRConsentFlag.h"
#include "services/IGDPRManager.h"

namespace tidepool::sdk {
class ConsentSdk;
}

namespace tidepool::services::production {

// The ad SDK's consent functions and their four notifications, plus the stored flag.
class GDPRManager final : public IGDPRManager {
public:
    GDPRManager(sdk::ConsentSdk& sdk, engine::SettingsStore& store);
    GDPRManager(const GDPRManager&) = delete;
    GDPRManager& operator=(const GDPRManager&) = delete;

    std::optional<bool> IsGdprApplicable() const override;
    bool ShouldShowConsentDialog() const override;
    void LoadConsentDialog() override;
    bool IsConsentDialogReady() const override;
    // Shows the dialog now if it is loaded, else loads it and shows it as soon as it has loaded.
    void ShowConsentDialog() override;
    bool CanCollectPersonalInfo() const override;
    Consent::Status GetCurrentConsentStatus() const override;
    void GrantConsent() override;
    void RevokeConsent() override;
    bool CV_GDPR_CONSENT() const override { return _flag.Get(); }
    void SetCV_GDPR_CONSENT(bool consent) override { _flag.Set(consent); }
    bool TakeDecisionBeforeChange() override;

private:
    sdk::ConsentSdk& _sdk;
    GDPRConsentFlag _flag;
    void StoreDecision(bool consent);

    bool _showConsentImmediately = false;
    std::optional<bool> _decisionBeforeChange;
    engine::Subscriptions _sdkSubscriptions;
};

}  // namespace tidepool::services::production

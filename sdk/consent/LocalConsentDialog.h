#pragma once

#include "sdk/common/Journal.h"
#include "sdk/common/SdkCallbacks.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/consent/ConsentSdk.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The consent dialog as it runs on this machine. Shown, it waits for the simulated person
// (ConsentSettings::personAgrees after decisionSeconds); the decision is kept in
// <data>/sdk/consent_state.json so the next run does not ask again, as the real SDK keeps it on the device.
// Journal: consent.jsonl.
class LocalConsentDialog final : public ConsentSdk {
public:
    LocalConsentDialog(engine::World& world, const SdkEnvironment& environment);

    std::optional<bool> IsGdprApplicable() const override { return _environment.consent.gdprApplicable; }
    bool ShouldShowConsentDialog() const override;
    void LoadConsentDialog() override;
    bool IsConsentDialogReady() const override { return _ready; }
    void ShowConsentDialog() override;
    bool CanCollectPersonalInfo() const override;
    ConsentStatus CurrentConsentStatus() const override { return _status; }
    void GrantConsent() override;
    void RevokeConsent() override;

private:
    void ChangeStatus(ConsentStatus status, const char* reason);
    void LoadState();
    void SaveState() const;

    const SdkEnvironment& _environment;
    Journal _journal;
    SdkCallbacks _callbacks;
    ConsentStatus _status = ConsentStatus::Unknown;
    bool _ready = false;
    bool _loading = false;
    bool _showing = false;
};

}  // namespace tidepool::sdk

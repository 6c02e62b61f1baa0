#pragma once

#include "sdk/analytics/FacebookSdk.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SdkCallbacks.h"
#include "sdk/common/SdkEnvironment.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// Facebook on this machine: initialisation answers after FacebookSettings::initialisationSeconds and succeeds
// as configured; app events are journalled with whether the advertiser identifier would have gone with them.
// Journal: facebook.jsonl.
class LocalFacebook final : public FacebookSdk {
public:
    LocalFacebook(engine::World& world, const SdkEnvironment& environment);

    const FacebookInitSettings& Settings() const override { return _settings; }
    bool IsInitialized() const override { return _initialized; }
    void Init(const FacebookInitSettings& settings, const std::string& javascriptSdkLocale,
              std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const Parameters* parameters) override;
    void SetAdvertiserIdCollectionEnabled(bool enabled) override;

    bool AdvertiserIdCollectionEnabled() const { return _advertiserIdCollection; }

private:
    const SdkEnvironment& _environment;
    FacebookInitSettings _settings;
    Journal _journal;
    SdkCallbacks _callbacks;
    bool _initialized = false;
    bool _advertiserIdCollection = true;
};

}  // namespace tidepool::sdk

#pragma once

#include "remote_config/AppAttributes.h"
#include "remote_config/ServicesBridge.h"
#include "remote_config/UserAttributes.h"

namespace tidepool::remote_config {

// Turns the remote settings the manager currently reads into changes of the game configuration and of the ad
// layer, and reports which variant was applied. Built by the services facade and handed to
// RCManager::Initialize, which fills the application attributes.
class RCClientSetup {
public:
    RCClientSetup(UserAttributes userAttributes, AppAttributes appAttributes, ServicesBridge services = {});

    // The full application (isAppResumeApply false: at start-up and at the first later application) sets the
    // game configuration and then the ad settings; the resume kind sets only the ad settings. Every
    // application except the start-up one (isStartupApply) reports the variant, and every one restarts the
    // ad layer.
    void ApplyConfiguration(bool isStartupApply, bool isAppResumeApply);
    // The game-configuration half of the full application, key by key.
    void ApplySettingsOnApplicationStart();

    UserAttributes userAttributes;
    AppAttributes appAttributes;

    ServicesBridge& Services() { return _services; }

private:
    template <class Hook, class... Args>
    void Call(const Hook& hook, const char* name, Args&&... args) const;

    ServicesBridge _services;
};

}  // namespace tidepool::remote_config

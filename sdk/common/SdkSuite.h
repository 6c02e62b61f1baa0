#pragma once

#include <memory>

#include "sdk/ads/LocalAdMediationSdk.h"
#include "sdk/analytics/LocalFacebook.h"
#include "sdk/analytics/LocalFirebaseAnalytics.h"
#include "sdk/analytics/LocalGameAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/consent/LocalConsentDialog.h"
#include "sdk/crash/LocalCrashlytics.h"
#include "sdk/crash/LocalFirebaseApp.h"
#include "sdk/share/LocalSharePlugin.h"
#include "sdk/social/LocalGameService.h"
#include "sdk/store/LocalStoreLink.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// Every SDK stand-in of one game, sharing one environment. The stand-ins read the environment at each call,
// so a change made through Environment() (the network going away, a seed) takes effect at once.
class SdkSuite {
public:
    SdkSuite(engine::World& world, SdkEnvironment environment);
    SdkSuite(const SdkSuite&) = delete;
    SdkSuite& operator=(const SdkSuite&) = delete;

    SdkEnvironment& Environment() { return *_environment; }
    LocalConsentDialog& Consent() { return _consent; }
    LocalAdMediationSdk& Ads() { return _ads; }
    LocalGameAnalytics& GameAnalytics() { return _gameAnalytics; }
    LocalFirebaseAnalytics& FirebaseAnalytics() { return _firebaseAnalytics; }
    LocalFacebook& Facebook() { return _facebook; }
    LocalAttribution& Attribution() { return _attribution; }
    LocalFirebaseApp& Firebase() { return _firebase; }
    LocalCrashlytics& Crashlytics() { return _crashlytics; }
    LocalGameService& GameService() { return _gameService; }
    LocalSharePlugin& Share() { return _share; }
    LocalStoreLink& Store() { return _store; }

private:
    // On the heap so its address stays put for the stand-ins that refer to it.
    std::unique_ptr<SdkEnvironment> _environment;
    LocalConsentDialog _consent;
    LocalAdMediationSdk _ads;
    LocalGameAnalytics _gameAnalytics;
    LocalFirebaseAnalytics _firebaseAnalytics;
    LocalFacebook _facebook;
    LocalAttribution _attribution;
    LocalFirebaseApp _firebase;
    LocalCrashlytics _crashlytics;
    LocalGameService _gameService;
    LocalSharePlugin _share;
    LocalStoreLink _store;
};

}  // namespace tidepool::sdk

/*
 * Builds, owns and hands out the game's service managers behind one live instance. Awake claims
 * the instance, creates the SDKs, builds either the production or the development managers and
 * connects their events; Start then initialises them, with the session counter last. The static
 * accessors go through Live(), which throws when there is no instance. A consent change runs from
 * the GDPR manager through this class to attribution and analytics. A second instance destroys its
 * own object and takes no part in any of this.
 */
#include "services/Conveyo.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "sdk/common/SdkSuite.h"
#include "services/CV_AdUtility.h"
#include "services/RoutineRunner.h"
#include "services/development/AdManager.h"
#include "services/development/AnalyticManager.h"
#include "services/development/AppTrackingManager.h"
#include "services/development/CrashReportManager.h"
#include "services/development/CrossPromotionManager.h"
#include "services/development/GDPRManager.h"
#include "services/development/MoPubAdManager.h"
#include "services/development/RatingSystem.h"
#include "services/development/ShareMediaManager.h"
#include "services/development/SocialPlatformManager.h"
#include "services/production/AdManager.h"
#include "services/production/AnalyticManager.h"
#include "services/production/AppTrackingManager.h"
#include "services/production/CrashReportManager.h"
#include "services/production/FirebaseManager.h"
#include "services/production/GDPRManager.h"
#include "services/production/MoPubAdManager.h"
#include "services/production/RatingSystem.h"
#include "services/production/ShareMediaManager.h"
#include "services/production/SocialPlatformManager.h"

namespace tidepool::services {

// Members initialise in declaration order, not in the order written here, so _options has to be
// declared before _assets, _utcClock and _developmentRandom, which read it. Assets given in the
// options replace loading from the folder.
Conveyo::Conveyo(engine::SettingsStore& store, ConveyoOptions options)
    : _store(store),
      _options(std::move(options)),
      _assets(_options.assets ? *_options.assets : ServiceAssets::Load(_options.assetFolder)),
      _utcClock(_options.utcClock),
      _developmentRandom(_options.developmentSeed) {}

// Defined here, below the includes, because unique_ptr needs the complete type of what it deletes.
Conveyo::~Conveyo() = default;

// Throws instead of returning null, so code that may run without a facade has to test Instance()
// first, as the CV_ utilities do.
Conveyo& Conveyo::Live() {
    if (!_instance) throw std::logic_error("Conveyo -> no services facade is alive");
    return *_instance;
}

IAdManager& Conveyo::Ads() {
    return *Live()._adManager;
}
IAnalyticManager& Conveyo::Analytics() {
    return *Live()._analyticManager;
}
IAppTrackingManager& Conveyo::AppTracking() {
    return *Live()._appTrackingManager;
}
ICrashReportManager& Conveyo::CrashReports() {
    return *Live()._crashReportManager;
}
ISocialPlatformManager& Conveyo::SocialPlatform() {
    return *Live()._socialPlatformManager;
}
IShareMediaManager& Conveyo::ShareMedia() {
    return *Live()._shareMediaManager;
}
IGDPRManager& Conveyo::GDPR() {
    return *Live()._gdprManager;
}
IRatingSystem& Conveyo::Rating() {
    return *Live()._ratingSystem;
}
const MoPubAdManagerConfig& Conveyo::AdUnits() {
    return Live()._moPubAdManagerConfig;
}
ICrossPromotionManager& Conveyo::CrossPromotion() {
    return *Live()._crossPromotionManager;
}

void Conveyo::Awake() {
    // A duplicate returns before _inCharge is set, so its later Start, pause and destroy calls
    // leave the live facade alone.
    if (_instance && _instance != this) {
        world().Destroy(gameObject());
        return;
    }
    // From here Live() succeeds although the managers are not built yet. Code run while they are
    // being built must get its dependencies as arguments, not through the static accessors.
    _instance = this;
    _inCharge = true;
    gameObject().SetName("Conveyo");

    // The one read of the wall clock: it anchors the dates, which then advance with the world's clock.
    if (!_utcClock)
        _utcClock = std::make_shared<WorldUtcClock>(world().Time(), std::chrono::system_clock::now());
    _sdks = std::make_unique<sdk::SdkSuite>(world(), _options.sdk);
    // The session counter is given the clock by dereference, so the clock must exist by this
    // point.
    _sessions = std::make_unique<SessionCounter>(_store, *_utcClock);
    if (_options.developmentServices)
        BuildDevelopmentServices();
    else
        BuildProductionServices();

    _moPubAdManagerConfig = _assets.AndroidMoPubAdManagerConfig;
    _mopubRoutineRunner = RoutineRunner::Create(gameObject(), "MopubRoutineRunner");
    _crosspromoRoutineRunner = RoutineRunner::Create(gameObject(), "CrosspromoRoutineRunner");
    _appTrackingManager->Initialize(_assets.AppTrackingManagerConfig);
    _crossPromotionManager->Initialize(*_crosspromoRoutineRunner, _assets.CrossPromotionConfig);
    _subscriptions += _gdprManager->OnConsentStatusChanged.Subscribe(
        [this](Consent::Status oldStatus, Consent::Status newStatus, bool canCollect) {
            GDPRManager_OnConsentStatusChangedEvent(oldStatus, newStatus, canCollect);
        });
    // Subscribed in Awake while InitializeMoPub runs in Start, so an event raised during that call
    // finds this handler in place.
    _subscriptions += _adManager->OnSdkInitializedEvent.Subscribe(
        [this](std::string adUnitId) { AdManager_OnSdkInitializedEvent(adUnitId); });
    // Runs before the subscription below, so a session change raised inside it does not reach
    // OnSessionChanged.
    _sessions->DayCountCalculation();
    _subscriptions += _sessions->OnSessionCountChanged.Subscribe([this] { OnSessionChanged(); });
}

// The order follows the dependencies: analytics needs the consent and Firebase managers, and the
// ad adapter and ad manager need analytics and attribution.
void Conveyo::BuildProductionServices() {
    sdk::SdkSuite& sdks = *_sdks;
    engine::Scene& scene = gameObject().scene();
    _gdprManager = std::make_unique<production::GDPRManager>(sdks.Consent(), _store);
    _firebaseManager = std::make_unique<production::FirebaseManager>(sdks.Firebase());
    IGDPRManager& gdpr = *_gdprManager;
    // The callback asks for consent when it is called instead of fixing the answer at startup. It
    // refers to the GDPR manager object itself, so that object must not be replaced while the
    // callback can still run.
    _analyticManager = std::make_unique<production::AnalyticManager>(
        sdks.GameAnalytics(), scene, sdks.FirebaseAnalytics(), *_firebaseManager, sdks.Facebook(),
        [&gdpr] { return gdpr.CanCollectPersonalInfo(); });
    _appTrackingManager = std::make_unique<production::AppTrackingManager>(sdks.Attribution(), scene);
    const sdk::SdkEnvironment& environment = sdks.Environment();
    // The adapter reads reachability from the suite's environment at each call, so it sees later
    // changes. Ownership of the adapter then passes to the ad manager.
    auto adapter = std::make_unique<production::MoPubAdManager>(
        sdks.Ads(), _assets.AdditionalNetworkConfig, *_analyticManager, *_appTrackingManager, world().Time(),
        [&environment] { return environment.networkReachable; });
    _adManager = std::make_unique<production::AdManager>(std::move(adapter), *_analyticManager,
                                                         *_appTrackingManager, world().Time());
    _crashReportManager =
        std::make_unique<production::CrashReportManager>(sdks.Crashlytics(), *_firebaseManager);
    _socialPlatformManager = std::make_unique<production::SocialPlatformManager>(sdks.GameService(), _store);
    _shareMediaManager = std::make_unique<production::ShareMediaManager>(sdks.Share(), environment.platform);
    _ratingSystem = std::make_unique<production::RatingSystem>(sdks.Store(), _assets.RatingSystemConfig,
                                                               environment.applicationIdentifier);
    // The exchange has no live implementation in this game; the simulated one never loads anything.
    _crossPromotionManager = std::make_unique<development::CrossPromotionManager>();
}

// Fills the same interfaces as the production build but leaves _firebaseManager unset. The rating
// system still works with the SDK suite's store.
void Conveyo::BuildDevelopmentServices() {
    const sdk::SdkEnvironment& environment = _sdks->Environment();
    _gdprManager = std::make_unique<development::GDPRManager>(_store);
    _analyticManager = std::make_unique<development::AnalyticManager>();
    _appTrackingManager = std::make_unique<development::AppTrackingManager>();
    auto adapter = std::make_unique<development::MoPubAdManager>(
        _developmentRandom, world().Time(), [&environment] { return environment.networkReachable; });
    _adManager =
        std::make_unique<development::AdManager>(std::move(adapter), _developmentRandom, world().Time());
    _crashReportManager = std::make_unique<development::CrashReportManager>();
    _socialPlatformManager = std::make_unique<development::SocialPlatformManager>(_store);
    _shareMediaManager = std::make_unique<development::ShareMediaManager>();
    _ratingSystem =
        std::make_unique<development::RatingSystem>(_sdks->Store(), environment.applicationIdentifier);
    _crossPromotionManager = std::make_unique<development::CrossPromotionManager>();
}

void Conveyo::Start() {
    if (!_inCharge) return;
    // Ads start with the consent decision already remembered; a later change arrives through the
    // consent handler.
    _adManager->InitializeMoPub(*_mopubRoutineRunner, _moPubAdManagerConfig, _gdprManager->CV_GDPR_CONSENT());
    _analyticManager->Initialize();
    _analyticManager->EnableAnalytics();
    _socialPlatformManager->Initialize(false);
    // Only a player remembered as logged in is authenticated at startup.
    if (_socialPlatformManager->IsLoggedin()) _socialPlatformManager->Authenticate(nullptr);
    _crashReportManager->Initialize();
    // Comes last, so a session change raised by it finds the other services initialised.
    _sessions->Start();
}

void Conveyo::OnDestroy() {
    if (!_inCharge || _instance != this) return;
    // From here Live() throws and the CV_ utilities do nothing, even though the managers still
    // exist. The labels cleared next are static and would otherwise carry over to a later facade.
    _instance = nullptr;
    CV_AdUtility::ResetState();
}

void Conveyo::OnSessionChanged() {
    // Remote config is optional, so without one a session change has no effect here.
    if (_remoteConfig) _remoteConfig->InGameFetch();
}

void Conveyo::OnApplicationPause(bool paused) {
    if (!_inCharge) return;
    // Recorded only on the way into a pause; Start consults IsLoggedin to decide whether to
    // authenticate. Sessions and analytics hear of both pause and resume.
    if (paused) _socialPlatformManager->SetIsLoggedin(_socialPlatformManager->IsAuthenticated());
    _sessions->OnApplicationPause(paused);
    _analyticManager->OnApplicationPause(paused);
}

void Conveyo::GDPRManager_OnConsentStatusChangedEvent(Consent::Status, Consent::Status, bool canCollect) {
    // Taken before the next line stores the new decision, so the two can be compared. Attribution
    // hears only of a difference: true after true sends nothing, false after true sends
    // TrackUCS(false). Analytics is told every time.
    const bool remembered = _gdprManager->TakeDecisionBeforeChange();
    _gdprManager->SetCV_GDPR_CONSENT(canCollect);
    if (canCollect != remembered) _appTrackingManager->TrackUCS(canCollect);
    _analyticManager->SetConsentStatus(canCollect);
}

void Conveyo::AdManager_OnSdkInitializedEvent(const std::string&) {
    // There are three outcomes. If the dialog is due, it is shown and the answer comes through the
    // consent event. If consent already stands, the handler is called directly so that analytics
    // learns of it; the two Unknown values are ignored there. Otherwise nothing is passed on.
    if (_gdprManager->ShouldShowConsentDialog())
        _gdprManager->ShowConsentDialog();
    else if (_gdprManager->CanCollectPersonalInfo())
        GDPRManager_OnConsentStatusChangedEvent(Consent::Status::Unknown, Consent::Status::Unknown, true);
}

}  // namespace tidepool::services

#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Random.h"
#include "services/Consent.h"
#include "services/ConveyoOptions.h"
#include "services/IAdManager.h"
#include "services/IAnalyticManager.h"
#include "services/IAppTrackingManager.h"
#include "services/ICrashReportManager.h"
#include "services/ICrossPromotionManager.h"
#include "services/IGDPRManager.h"
#include "services/IRatingSystem.h"
#include "services/IShareMediaManager.h"
#include "services/ISocialPlatformManager.h"
#include "services/MoPubAdManagerConfig.h"
#include "services/RemoteConfigLink.h"
#include "services/SessionCounter.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::sdk {
class SdkSuite;
}

namespace tidepool::remote_config {
class RCManager;
struct UserAttributes;
}  // namespace tidepool::remote_config

namespace tidepool::services {

class RoutineRunner;
namespace production {
class FirebaseManager;
}

// The single entry object of the services layer, on the start-up scene's "Conveyo" object. It builds one
// instance of each service (the production set, or the development set that simulates them), starts them in
// a fixed order, forwards the application's pause and resume, counts sessions and asks the remote
// configuration for a fetch at every new session.
//
// The maker's design reaches the services through static fields of the facade. Here they belong to the live
// facade and are reached through static accessors named after those fields (C++ cannot name a function
// after a type in the same scope): Instance -> Instance(), AdManager -> Ads(), AnalyticManager ->
// Analytics(), AppTrackingManager -> AppTracking(), CrashReportManager -> CrashReports(),
// SocialPlatformManager -> SocialPlatform(), ShareMediaManager -> ShareMedia(), GDPRManager -> GDPR(),
// RatingSystem -> Rating(), MoPubAdManagerConfig -> AdUnits(), version -> version, AppStoreClosedEvent as is.
// The service accessors need a live facade and throw std::logic_error without one. Everything is reset when
// the facade is destroyed, so every world starts fresh.
//
// The facade lives as long as the scene it is on; put it on the world's main scene to keep it for the whole
// run. A second facade destroys itself at wake-up and leaves the first in charge.
//
// The app calls OnApplicationPause when the game goes to the background (true) and comes back (false).
class Conveyo final : public engine::Behaviour {
public:
    static constexpr std::string_view version = "1.1.1";

    Conveyo(engine::SettingsStore& store, ConveyoOptions options);
    ~Conveyo() override;

    static Conveyo* Instance() { return _instance; }
    static IAdManager& Ads();
    static IAnalyticManager& Analytics();
    static IAppTrackingManager& AppTracking();
    static ICrashReportManager& CrashReports();
    static ISocialPlatformManager& SocialPlatform();
    static IShareMediaManager& ShareMedia();
    static IGDPRManager& GDPR();
    static IRatingSystem& Rating();
    static const MoPubAdManagerConfig& AdUnits();
    static ICrossPromotionManager& CrossPromotion();

    inline static engine::Event<> AppStoreClosedEvent;
    static void AppStoreClosed() { AppStoreClosedEvent.Raise(); }

    // The scene's remote-config manager (without one, InitializeRemoteConfig looks for it in the world).
    void SetRemoteConfigManager(remote_config::RCManager& manager);
    // Called once by the game root while it is created, before the facade's start step: builds the client
    // set-up from the user attributes and application attributes at zero, wired to this layer, and starts
    // the manager with it.
    void InitializeRemoteConfig(const remote_config::UserAttributes& userAttributes);
    // The remote-configuration package as the facade sees it (set by the two calls above; tests may put a
    // stand-in of their own here).
    void SetRemoteConfigLink(std::unique_ptr<RemoteConfigLink> link) { _remoteConfig = std::move(link); }
    RemoteConfigLink* RemoteConfig() const { return _remoteConfig.get(); }

    void OnApplicationPause(bool paused);

    SessionCounter& Sessions() { return *_sessions; }
    engine::SettingsStore& Store() const { return _store; }
    const UtcClock& Clock() const { return *_utcClock; }
    sdk::SdkSuite& Sdks() { return *_sdks; }
    const ServiceAssets& Assets() const { return _assets; }
    bool UsesDevelopmentServices() const { return _options.developmentServices; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Conveyo& Live();
    void BuildProductionServices();
    void BuildDevelopmentServices();
    void OnSessionChanged();
    void GDPRManager_OnConsentStatusChangedEvent(Consent::Status oldStatus, Consent::Status newStatus,
                                                 bool canCollect);
    void AdManager_OnSdkInitializedEvent(const std::string& adUnitId);

    inline static Conveyo* _instance = nullptr;

    engine::SettingsStore& _store;
    ConveyoOptions _options;
    ServiceAssets _assets;
    MoPubAdManagerConfig _moPubAdManagerConfig;
    std::shared_ptr<const UtcClock> _utcClock;
    engine::RandomSource _developmentRandom;
    bool _inCharge = false;

    // Declared first so it goes last: every service below may still hold its stand-ins while it is torn down.
    std::unique_ptr<sdk::SdkSuite> _sdks;
    std::unique_ptr<production::FirebaseManager> _firebaseManager;
    std::unique_ptr<IGDPRManager> _gdprManager;
    std::unique_ptr<IAnalyticManager> _analyticManager;
    std::unique_ptr<IAppTrackingManager> _appTrackingManager;
    std::unique_ptr<IAdManager> _adManager;
    std::unique_ptr<ICrashReportManager> _crashReportManager;
    std::unique_ptr<ISocialPlatformManager> _socialPlatformManager;
    std::unique_ptr<IShareMediaManager> _shareMediaManager;
    std::unique_ptr<IRatingSystem> _ratingSystem;
    std::unique_ptr<ICrossPromotionManager> _crossPromotionManager;
    std::unique_ptr<SessionCounter> _sessions;
    std::unique_ptr<RemoteConfigLink> _remoteConfig;
    engine::Ref<remote_config::RCManager> _rCManager;

    engine::Ref<RoutineRunner> _mopubRoutineRunner;
    engine::Ref<RoutineRunner> _crosspromoRoutineRunner;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::services

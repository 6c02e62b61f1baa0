#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"
#include "services/AdResult.h"
#include "services/CV_AppTrackingConfig.h"

namespace tidepool::services {

// The ad pacing object, on its own "ConveyoUtilityManager" object next to the facade (created after it). It
// asks for the first banner, rewarded video and interstitial once the ad SDK is ready, asks again after every
// ad-layer restart, and runs the interstitial show-gap timer: an interstitial may show only when at least
// InterstitialShowGap seconds of unscaled time have passed since the last one ended or since the last
// restart. The gap comes from the remote configuration (Conveyo::RemoteConfig()), or is the built-in 15 s
// without it.
class ConveyoUtilityManager final : public engine::Behaviour {
public:
    static constexpr int BuiltInInterstitialShowGap = 15;

    explicit ConveyoUtilityManager(services::CV_AppTrackingConfig config) : _config(std::move(config)) {}

    static ConveyoUtilityManager* Instance() { return _instance; }

    const services::CV_AppTrackingConfig& CV_AppTrackingConfig() const { return _config; }
    bool CanShowInterstitial() const;
    void OnRestart();
    // Every interstitial outcome restarts the gap.
    void HandleInterstitialAdShow(const std::string& unitId, AdResult result);

    float InterstitalWaitTimer() const { return _interstitalWaitTimer; }
    static int InterstitialShowGap();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine InitialRequestRoutine();
    engine::Routine GapRoutine();

    inline static ConveyoUtilityManager* _instance = nullptr;

    services::CV_AppTrackingConfig _config;
    engine::RoutineHandle _initialRequestRoutine;
    engine::RoutineHandle _gapRoutine;
    float _interstitalWaitTimer = 0.f;
    bool _inCharge = false;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::services

/*
 * Requests the first ads and keeps the timer that spaces interstitials. Awake claims the single
 * instance and subscribes to the ad layer, then Start calls OnRestart, which launches one routine
 * that waits for the ad SDK and one that adds up frame time. Interstitial outcomes set the timer
 * back, and CanShowInterstitial compares it with the current gap.
 */
#include "services/ConveyoUtilityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "services/CV_AdUtility.h"
#include "services/Conveyo.h"
#include "services/ConveyoLogger.h"

namespace tidepool::services {

int ConveyoUtilityManager::InterstitialShowGap() {
    const Conveyo* facade = Conveyo::Instance();
    return facade && facade->RemoteConfig() ? facade->RemoteConfig()->InterstitialShowGap()
                                            : BuiltInInterstitialShowGap;
}

void ConveyoUtilityManager::Awake() {
    // A duplicate leaves before _inCharge is set, so its Start launches no routines and its
    // OnDestroy does not clear the first object's _instance.
    if (_instance && _instance != this) {
        world().Destroy(gameObject());
        return;
    }
    _instance = this;
    _inCharge = true;
    gameObject().SetName("ConveyoUtilityManager");
    if (!Conveyo::Instance()) {
        ConveyoLogger::LogError("ConveyoUtilityManager",
                                "the services facade must exist first; no ads will be paced");
        return;
    }
    IAdManager& ads = Conveyo::Ads();
    _subscriptions += ads.Restarted.Subscribe([this] { OnRestart(); });
    _subscriptions +=
        ads.OnRewardedVideoShowEvent.Subscribe([](std::string unit, std::string from, AdResult result) {
            CV_AdUtility::HandleRewardedAdShow(unit, from, result);
        });
    _subscriptions += ads.OnInterstitialShowEvent.Subscribe(
        [](std::string unit, AdResult result) { CV_AdUtility::HandleInterstitialAdShow(unit, result); });
    _subscriptions += ads.OnInterstitialShowEvent.Subscribe(
        [this](std::string unit, AdResult result) { HandleInterstitialAdShow(unit, result); });
}

void ConveyoUtilityManager::Start() {
    if (_inCharge) OnRestart();
}

void ConveyoUtilityManager::OnDestroy() {
    if (_inCharge && _instance == this) _instance = nullptr;
}

bool ConveyoUtilityManager::CanShowInterstitial() const {
    return _interstitalWaitTimer >= static_cast<float>(InterstitialShowGap());
}

// The old routines are stopped before new ones start; two gap routines running together would both
// add to the timer and make it run at double speed.
void ConveyoUtilityManager::OnRestart() {
    _initialRequestRoutine.Stop();
    _initialRequestRoutine = StartRoutine(InitialRequestRoutine());
    _gapRoutine.Stop();
    _gapRoutine = StartRoutine(GapRoutine());
}

engine::Routine ConveyoUtilityManager::InitialRequestRoutine() {
    // Instance() is tested before Ads(), which throws without a facade, so the wait simply goes on
    // while there is none.
    auto sdkReady = [] { return Conveyo::Instance() && Conveyo::Ads().IsMoPubSdkInitialized(); };
    co_await engine::Until(sdkReady);
    CV_AdUtility::RequestBanner();
    CV_AdUtility::RequestRewardedAd();
    CV_AdUtility::RequestInterstitialAd();
    _initialRequestRoutine = {};
}

engine::Routine ConveyoUtilityManager::GapRoutine() {
    // Read once per run of the routine: after a gap of zero or less the routine ends, and counting
    // begins again only with the next OnRestart.
    const int gap = InterstitialShowGap();
    if (gap <= 0) {
        // No spacing: the timer keeps its value, which is never negative, so every pacing test passes.
        co_await engine::EndOfFrame{};
        co_return;
    }
    _interstitalWaitTimer = 0.f;
    while (true) {
        co_await engine::EndOfFrame{};
        _interstitalWaitTimer += world().Time().UnscaledDeltaTime();
        // Bounded, and still past the gap.
        if (_interstitalWaitTimer >= 9999.f)
            _interstitalWaitTimer = static_cast<float>(InterstitialShowGap());
    }
}

// The result is ignored, and the timer goes back only if it had reached the gap: with a gap of 15,
// a timer at 16.2 becomes 0, while one at 4 stays at 4.
void ConveyoUtilityManager::HandleInterstitialAdShow(const std::string&, AdResult) {
    if (_interstitalWaitTimer >= static_cast<float>(InterstitialShowGap())) _interstitalWaitTimer = 0.f;
}

}  // namespace tidepool::services

/*
 * Keeps one KindState for each kind of ad and routes the public methods for that kind to shared
 * private helpers. The expected order is Initialize, SetStatus(true), a Setup call for the ids,
 * then requests; a request made too early is dropped, not queued. Load routines run in the
 * container and write their results into the unit maps, which the ready, show and request-data
 * methods read.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/IMoPubAdManager.h"

namespace tidepool::engine {
class FrameTime;
class RandomSource;
}  // namespace tidepool::engine

namespace tidepool::services::development {

// The simulated adapter (used for banners, available for the other kinds). A unit in NONE starts a load
// routine that waits the current entry of its kind's wait list (banners use the interstitial list; 1 s polls
// while offline) and draws r in 0..99: FILLED below 85, NO_FILL below 95, ERROR otherwise, until it fills.
// Shows draw their outcome the same way: REWARD below 85, CLOSE below 95, ERROR otherwise.
class MoPubAdManager final : public IMoPubAdManager {
public:
    MoPubAdManager(engine::RandomSource& random, const engine::FrameTime& time,
                   std::function<bool()> networkReachable)
        : _random(random), _time(time), _networkReachable(std::move(networkReachable)) {}

    // Only the container is kept; the unit id and the consent value are ignored.
    void Initialize(engine::Behaviour& container, const std::string&, bool) override {
        _container = container;
    }
    bool IsMoPubSdkInitialized() const override { return true; }
    void ReportApplicationOpen(const std::string&) override {}
    // Turning this off blocks new requests but does not stop load routines that are already
    // running.
    void SetStatus(bool enabled) override { _isEnabled = enabled; }
    bool IsEnabled() const override { return _isEnabled; }
    void SetInterstitialRequestIntervals(std::vector<int> intervals) override;
    void SetRewardedRequestIntervals(std::vector<int> intervals) override;
    void EnableLocationSupport(bool) override {}
    std::string GetSdkName() const override { return "Mopub"; }

    void SetupInterstitialAdUnits(const std::vector<std::string>& adUnitIds) override;
    void SetupRewardedAdUnits(const std::vector<std::string>& adUnitIds) override;
    void SetupBannerAdUnits(const std::vector<std::string>& adUnitIds) override;

    void RequestInterstitialAd(const std::string& adUnitId) override { Request(_interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return Ready(_interstitial, adUnitId);
    }
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override;
    void RestartInterstitialAdUnits() override { RestartUnits(_interstitial); }
    // Forgets the ids as well, so requests for them are ignored until they are set up again; the
    // restart method keeps them.
    void ClearInterstitialAdUnits() override { _interstitial.units.clear(); }

    void RequestRewardedVideo(const std::string& adUnitId) override { Request(_rewarded, adUnitId); }
    bool HasRewardedVideo(const std::string& adUnitId) override { return Ready(_rewarded, adUnitId); }
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    std::vector<Reward> GetAvailableRewards(const std::string&) override { return {}; }
    void SelectReward(const std::string&, const Reward&) override {}
    void RestartRewardedAdUnits() override { RestartUnits(_rewarded); }

    void RequestBanner(const std::string& adUnitId, AdPosition) override { Request(_banner, adUnitId); }
    bool IsBannerReady(const std::string& adUnitId) const override;
    bool IsBannerShown(const std::string& adUnitId) const override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void RefreshBanner(const std::string&, const std::string&) override {}
    void RestartBannerAdUnits() override { RestartUnits(_banner); }
    void ClearBannerAdUnits() override;

    // Gives null for an id that was never set up or has been cleared.
    const AdRequestData* InterstitialRequestData(const std::string& adUnitId) const override;
    const AdRequestData* RewardedRequestData(const std::string& adUnitId) const override;
    const AdRequestData* BannerRequestData(const std::string& adUnitId) const override;

private:
    // Only LoadRoutine looks at the kind, to raise the loaded event for banners alone.
    enum class Kind { Interstitial, Rewarded, Banner };
    // Everything that differs between the kinds, so that Setup, Request, LoadRoutine and Ready can
    // be written once.
    struct KindState {
        Kind kind;
        std::map<std::string, AdRequestData> units;
        // Points at one of the interval lists below instead of copying it, so that a later Set
        // call reaches loads in progress.
        std::vector<int>* intervals;
    };

    void Setup(KindState& state, const std::vector<std::string>& adUnitIds);
    void Request(KindState& state, const std::string& adUnitId);
    // The id is taken by value because the coroutine outlives the call that started it and uses
    // the id after each wait. The state is held by reference, so this manager must outlive its
    // routines.
    engine::Routine LoadRoutine(KindState& state, std::string adUnitId);
    // Needs both the enable flag and a filled unit; IsBannerReady checks only the unit.
    bool Ready(const KindState& state, const std::string& adUnitId) const;
    void RestartUnits(KindState& state);
    static const AdRequestData* Find(const KindState& state, const std::string& adUnitId);
    int Draw();

    engine::RandomSource& _random;
    const engine::FrameTime& _time;
    // Asked again before every load attempt, so a load that starts offline waits and goes on when
    // the network returns.
    std::function<bool()> _networkReachable;
    // Request returns early while this is unset, since there is nothing to run the routine in.
    engine::Ref<engine::Behaviour> _container;
    // Off at first, so nothing loads until SetStatus(true).
    bool _isEnabled = false;
    // Neither interval list is ever empty: both start with a single zero wait and the setters
    // refuse an empty list.
    std::vector<int> _interstitialRequestIntervals{0};
    std::vector<int> _rewardedRequestIntervals{0};
    // The states hold addresses of the lists above, which belong to this same object, so the
    // manager has to stay where it was built.
    KindState _interstitial{Kind::Interstitial, {}, &_interstitialRequestIntervals};
    KindState _rewarded{Kind::Rewarded, {}, &_rewardedRequestIntervals};
    // Sharing the interstitial list means that SetInterstitialRequestIntervals also changes how
    // long banners wait.
    KindState _banner{Kind::Banner, {}, &_interstitialRequestIntervals};
    // Holds the wish to show a banner, not its visibility: IsBannerShown also requires the unit to
    // be filled.
    std::map<std::string, bool> _bannerAdUnitShownMapping;
};

}  // namespace tidepool::services::development

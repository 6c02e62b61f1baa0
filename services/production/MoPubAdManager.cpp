/*
 * Loads, shows and reports interstitial, rewarded and banner ads through the mediation SDK. Units
 * must first be registered by the Setup calls; load requests and load answers for other units are
 * ignored. For interstitial and rewarded units Request starts LoadRoutine, which calls the SDK and
 * then waits on the unit's requestStatus. The handlers hooked up in SubscribeToSdk change that
 * status and so end the wait. Banners have their own maps and no load routine. Initialize supplies
 * the container that runs the routines, so no interstitial or rewarded load starts before it.
 */
#include "services/production/MoPubAdManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameTime.h"
#include "engine/log/Log.h"
#include "sdk/ads/AdMediationSdk.h"
#include "services/AdAnalyticEvents.h"
#include "services/AdditionalNetworkConfig.h"
#include "services/IAppTrackingManager.h"

namespace tidepool::services::production {
namespace {

// Used where an SDK call may throw: the text is logged and the caller carries on with a failure
// result.
void Warn(const std::exception& e) {
    engine::Log::Warning(std::string("MopubAdManager - ") + e.what());
}

// The SDK's texts for "nothing to show" mean no fill; any other failure is an error.
AdRequestStatus Classify(const std::string& error) {
    std::string lower(error);
    // std::tolower is undefined for most negative values, and a plain char above 127 may be
    // negative, so each character is passed as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Part of the text is enough and case does not matter: "No ads found for this unit" becomes
    // NO_FILL, while "Timeout" becomes ERROR.
    const bool noFill = lower.find("no ads for ad unit") != std::string::npos ||
                        lower.find("no ads found") != std::string::npos;
    return noFill ? AdRequestStatus::NO_FILL : AdRequestStatus::ERROR;
}

// Rounds up and does not go below zero: 4.2 gives "5 s" and -1 gives "0 s", so a short remaining
// wait is not logged as none.
std::string WholeSeconds(float seconds) {
    return std::to_string(static_cast<long>(std::ceil(std::max(0.f, seconds)))) + " s";
}

}  // namespace

MoPubAdManager::MoPubAdManager(sdk::AdMediationSdk& sdk, const AdditionalNetworkConfig& networks,
                               IAnalyticManager& analytics, IAppTrackingManager& appTracking,
                               const engine::FrameTime& time, std::function<bool()> networkReachable)
    : _sdk(sdk),
      _networks(networks),
      _appTracking(appTracking),
      _adAnalytics(analytics, appTracking, "MopubAdManager"),
      _time(time),
      _networkReachable(std::move(networkReachable)) {}

// Request times, response times and waits all use this one clock, so they can be subtracted from
// one another.
float MoPubAdManager::Now() const {
    return _time.RealtimeSinceStartup();
}

bool MoPubAdManager::IsMoPubSdkInitialized() const {
    return _sdk.IsSdkInitialized();
}

void MoPubAdManager::Initialize(engine::Behaviour& container, const std::string& anyAdUnitId,
                                bool isConsentGiven) {
    // Kept before the checks below: load routines need a host even when the SDK was started elsewhere.
    _container = container;
    if (_sdk.IsSdkInitialized()) {
        engine::Log::Warning("Mopub already initialized");
        return;
    }
    if (anyAdUnitId.empty()) {
        engine::Log::Warning("AnyAdUnitId is null");
        return;
    }
    sdk::AdSdkConfiguration configuration;
    configuration.adUnitId = anyAdUnitId;
    configuration.logLevel = sdk::AdSdkLogLevel::None;
    configuration.allowLegitimateInterest = true;
    // npa is AdMob's switch for non-personalised ads, so it is the reverse of consent: true sends
    // "0" and false sends "1".
    configuration.mediatedNetworks.push_back({"AdMob", "", {{"npa", isConsentGiven ? "0" : "1"}}, {}});
    // A network joins the mediation only when its id is configured; otherwise it is left out of
    // the list altogether.
    if (!_networks.FyberAppIdAndroid.Empty())
        configuration.mediatedNetworks.push_back({"Fyber",
                                                  "com.fyber.mediation.mopub.FyberAdapterConfiguration",
                                                  {},
                                                  {{"appID", _networks.FyberAppIdAndroid}}});
    if (!_networks.TikTokAppKeyAndroid.Empty())
        configuration.mediatedNetworks.push_back({"TikTok",
                                                  "com.mopub.mobileads.TiktokAudienceAdAdapterConfiguration",
                                                  {},
                                                  {{"appKey", _networks.TikTokAppKeyAndroid}}});
    _sdk.InitializeSdk(configuration);
    SubscribeToSdk();
}

void MoPubAdManager::SubscribeToSdk() {
    // Initialize can get this far again while the SDK has not finished starting. A second set of
    // handlers would handle each notice twice.
    if (_eventsSubscribed) return;
    _eventsSubscribed = true;
    auto& s = _sdkSubscriptions;
    s += _sdk.OnSdkInitializedEvent.Subscribe(
        [this](std::string unit) { OnMoPubSdkInitializedEvent.Raise(unit); });
    s += _sdk.OnBannerLoadedEvent.Subscribe(
        [this](std::string unit, float height) { OnBannerLoaded(unit, height); });
    s += _sdk.OnBannerFailedEvent.Subscribe(
        [this](std::string unit, std::string error) { OnBannerFailed(unit, error); });
    s += _sdk.OnInterstitialLoadedEvent.Subscribe(
        [this](std::string unit) { OnLoaded(_interstitial, AdAnalyticEvents::AD_INT_REQ, unit); });
    s += _sdk.OnInterstitialFailedEvent.Subscribe([this](std::string unit, std::string error) {
        OnFailed(_interstitial, AdAnalyticEvents::AD_INT_REQ, unit, error);
    });
    // CLOSE is the only outcome reported from here; a show that throws is announced by
    // ShowInterstitialAd instead.
    s += _sdk.OnInterstitialDismissedEvent.Subscribe([this](std::string unit) {
        _adAnalytics.SendAdEvent(AdEventName(AdAnalyticEvents::AD_INT_SHOW, ToString(AdResult::CLOSE)));
        OnInterstitialShowEvent.Raise(unit, AdResult::CLOSE);
    });
    // Back at NONE the unit can be loaded again. Left at FILLED, it would still count as ready in
    // IsInterstitialReady.
    s += _sdk.OnInterstitialExpiredEvent.Subscribe([this](std::string unit) {
        if (AdRequestData* data = Find(_interstitial, unit)) data->requestStatus = AdRequestStatus::NONE;
    });
    s += _sdk.OnRewardedVideoLoadedEvent.Subscribe(
        [this](std::string unit) { OnLoaded(_rewarded, AdAnalyticEvents::AD_REW_REQ, unit); });
    s += _sdk.OnRewardedVideoFailedEvent.Subscribe([this](std::string unit, std::string error) {
        OnFailed(_rewarded, AdAnalyticEvents::AD_REW_REQ, unit, error);
    });
    // Unlike an interstitial, an expired rewarded video is requested again at once. NONE is set
    // first so that a load routine finds the unit loadable, whatever the SDK says about the old
    // video.
    s += _sdk.OnRewardedVideoExpiredEvent.Subscribe([this](std::string unit) {
        if (AdRequestData* data = Find(_rewarded, unit)) data->requestStatus = AdRequestStatus::NONE;
        RequestRewardedVideo(unit);
    });
    // The failure is only noted here; OnRewardedClosed reads the note and tells the listeners.
    // Using find keeps an unknown unit from being added to the map.
    s += _sdk.OnRewardedVideoFailedToPlayEvent.Subscribe([this](std::string unit, std::string error) {
        LogShowFailure(Kind::Rewarded, unit, error);
        if (auto it = _rewardedAdUnitResultMapping.find(unit); it != _rewardedAdUnitResultMapping.end())
            it->second = AdResult::ERROR;
    });
    // The reward is noted but not yet announced, because listeners hear of it when the video
    // closes.
    s += _sdk.OnRewardedVideoReceivedRewardEvent.Subscribe([this](std::string unit, std::string, float) {
        if (auto it = _rewardedAdUnitResultMapping.find(unit); it != _rewardedAdUnitResultMapping.end())
            it->second = AdResult::REWARD;
    });
    s += _sdk.OnRewardedVideoClosedEvent.Subscribe([this](std::string unit) { OnRewardedClosed(unit); });
    s += _sdk.OnImpressionTrackedEvent.Subscribe(
        [this](std::string unit, sdk::ImpressionData impression) { OnImpressionTracked(unit, impression); });
    s += _sdk.OnAdapterResponseTimeEvent.Subscribe(
        [this](std::string unit, float seconds) { OnAdapterResponseTime(unit, seconds); });
}

void MoPubAdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    _sdk.ReportApplicationOpen(iTunesAppId);
}

void MoPubAdManager::EnableLocationSupport(bool enabled) {
    _sdk.EnableLocationSupport(enabled);
}

void MoPubAdManager::SetIntervals(KindState& state, std::vector<int> intervals, const char* kind) {
    // A wait list needs an entry to wait by; an empty one would leave nothing to index.
    if (intervals.empty()) {
        engine::Log::Warning(std::string("MopubAdManager - empty ") + kind + " request intervals ignored");
        return;
    }
    // The new list counts from the next wait on. A running routine keeps its index, so readers
    // clamp it: index 4 with a new list of two entries reads entry 1.
    state.intervals = std::move(intervals);
}

void MoPubAdManager::SetInterstitialRequestIntervals(std::vector<int> intervals) {
    SetIntervals(_interstitial, std::move(intervals), "interstitial");
}

void MoPubAdManager::SetRewardedRequestIntervals(std::vector<int> intervals) {
    SetIntervals(_rewarded, std::move(intervals), "rewarded");
}

void MoPubAdManager::SetupInterstitialAdUnits(const std::vector<std::string>& adUnitIds) {
    _sdk.LoadInterstitialPluginsForAdUnits(adUnitIds);
    // try_emplace leaves a registered unit untouched, so repeating an id or calling again does not
    // disturb a load in progress.
    for (const auto& id : adUnitIds) _interstitial.units.try_emplace(id);
}

void MoPubAdManager::SetupRewardedAdUnits(const std::vector<std::string>& adUnitIds) {
    _sdk.LoadRewardedVideoPluginsForAdUnits(adUnitIds);
    // Only a new unit starts at NONE. Writing it for a known unit could wipe a result that
    // OnRewardedClosed has yet to read.
    for (const auto& id : adUnitIds)
        if (_rewarded.units.try_emplace(id).second) _rewardedAdUnitResultMapping[id] = AdResult::NONE;
}

void MoPubAdManager::SetupBannerAdUnits(const std::vector<std::string>& adUnitIds) {
    _sdk.LoadBannerPluginsForAdUnits(adUnitIds);
    // A new banner is marked as shown from the start, but IsBannerShown still answers false until
    // it has also loaded.
    for (const auto& id : adUnitIds)
        if (_bannerAdUnitRequestMapping.try_emplace(id).second) _bannerAdUnitShownMapping[id] = true;
}

// Gives null for a unit that was not registered. Code that waits, as LoadRoutine does, looks the
// unit up again afterwards instead of relying on the old pointer.
AdRequestData* MoPubAdManager::Find(KindState& state, const std::string& adUnitId) {
    auto it = state.units.find(adUnitId);
    return it == state.units.end() ? nullptr : &it->second;
}

// Keeps to one load routine per unit: a request is dropped while one runs, and also when ads are
// disabled, the unit is unknown or there is no container yet.
void MoPubAdManager::Request(KindState& state, const std::string& adUnitId) {
    AdRequestData* data = Find(state, adUnitId);
    if (!_isEnabled || !data || data->requestRoutine.IsRunning() || !_container) return;
    // A failed load leaves its status without a routine; start over from NONE.
    if (data->requestStatus == AdRequestStatus::NO_FILL || data->requestStatus == AdRequestStatus::ERROR)
        data->Reset();
    // Each new routine begins at the first interval; the index grows only within one routine.
    engine::RoutineHandle handle = _container->StartRoutine(LoadRoutine(state, adUnitId, 0));
    // This handle marks the unit as busy for later requests and lets ResetUnit stop the load.
    if (AdRequestData* started = Find(state, adUnitId)) started->requestRoutine = std::move(handle);
}

// Asked about a FILLED unit to see whether its ad can still be used. For an interstitial the
// status is enough while ads are enabled; for a rewarded video the SDK is asked.
bool MoPubAdManager::IsLoadedAndReady(const KindState& state, const std::string& adUnitId) {
    if (state.kind == Kind::Interstitial) return _isEnabled;
    return HasRewardedVideo(adUnitId);
}

void MoPubAdManager::CallSdkLoad(const KindState& state, const std::string& adUnitId) {
    if (state.kind == Kind::Interstitial)
        _sdk.RequestInterstitialAd(adUnitId, "", "");
    else
        _sdk.RequestRewardedVideo(adUnitId, {}, "", "", 99999, 99999, "");
}

// Keeps asking for one unit until an ad is filled or the routine is stopped. Each round waits for
// the network and the interval, calls the SDK, then waits until a handler changes requestStatus.
// adUnitId is taken by value because the coroutine can outlive the caller's string; state is a
// reference and must outlive the routine.
engine::Routine MoPubAdManager::LoadRoutine(KindState& state, std::string adUnitId, int intervalIndex) {
    AdRequestData* data = Find(state, adUnitId);
    if (!data) co_return;
    // A FILLED unit is loaded again only when its ad can no longer be used, such as a rewarded
    // video the SDK no longer has.
    const bool loadable =
        data->requestStatus == AdRequestStatus::NONE ||
        (data->requestStatus == AdRequestStatus::FILLED && !IsLoadedAndReady(state, adUnitId));
    if (!loadable) {
        data->requestRoutine = {};
        co_return;
    }
    data->requestStatus = AdRequestStatus::REQUESTING;
    // The last entry repeats: with intervals {0, 5, 15} the index goes 0, 1, 2, 2 and the gaps are
    // 0, 5, 15 and 15 seconds.
    auto lastIndex = [&state] { return std::max(0, static_cast<int>(state.intervals.size()) - 1); };
    intervalIndex = std::min(intervalIndex, lastIndex());
    // The unit is looked up on each check, so a unit that is gone ends the wait just as an answer
    // would.
    auto stillRequesting = [&state, &adUnitId] {
        const AdRequestData* d = Find(state, adUnitId);
        return d && d->requestStatus == AdRequestStatus::REQUESTING;
    };
    while (true) {
        while (!_networkReachable()) co_await engine::RealSeconds{1.0};
        // The list may have been replaced by a shorter one since the index was taken.
        const int gap = state.intervals[static_cast<size_t>(std::min(intervalIndex, lastIndex()))];
        // The gap counts from the start of the last request of this kind, whichever unit made it,
        // so units of one kind share the pacing. With that start at 100, a gap of 5 and the time
        // at 103, the wait is 2 seconds; a gap already past gives 0.
        co_await engine::RealSeconds{
            std::max(0.f, state.lastRequestStartTime + static_cast<float>(gap) - Now())};
        data = Find(state, adUnitId);
        if (!data) co_return;
        // Stamped before the SDK call, because an answer may arrive during it and OnLoaded
        // subtracts reqStartTime.
        state.lastRequestStartTime = Now();
        data->reqStartTime = state.lastRequestStartTime;
        data->nextIntervalIndex = std::min(intervalIndex + 1, lastIndex());  // before an answer can come
        try {
            CallSdkLoad(state, adUnitId);
        } catch (const std::exception& e) {
            Warn(e);
            if (state.kind == Kind::Interstitial) data->fillData.reset();
            // A call that throws is treated like a failed answer: ERROR ends the waits below at
            // once, and the loop tries again after the next interval.
            data->requestStatus = AdRequestStatus::ERROR;
        }
        intervalIndex = std::min(intervalIndex + 1, lastIndex());
        // The wait is split only to log a load that goes unanswered too long; it ends when the answer comes,
        // as one wait would.
        const float askedAt = data->reqStartTime;
        auto stillRequestingWithinBound = [this, &stillRequesting, askedAt] {
            return stillRequesting() && Now() - askedAt < kUnansweredSeconds;
        };
        co_await engine::While(stillRequestingWithinBound);
        // Logged at most once per request. The second wait has no time limit, so a late answer is
        // still accepted.
        if (stillRequesting()) {
            _failureLog.Report(AdFailureLog::Outcome::Unanswered, FormatOf(state.kind), Now(),
                               std::string(AdFailureLog::Name(FormatOf(state.kind))) + " load for ad unit '" +
                                   adUnitId + "' has had no answer for " + WholeSeconds(Now() - askedAt) +
                                   "; still waiting for it");
            co_await engine::While(stillRequesting);
        }
        data = Find(state, adUnitId);
        if (!data) co_return;
        // Any status other than FILLED leads to another round, including NONE set by an expiry.
        if (data->requestStatus == AdRequestStatus::FILLED) {
            // With the handle cleared, a later Request does not take the unit for busy.
            data->requestRoutine = {};
            co_return;
        }
        // The unit counts as requesting during the next interval too, so a failure status is
        // visible only until the routine resumes.
        data->requestStatus = AdRequestStatus::REQUESTING;
    }
}

void MoPubAdManager::OnLoaded(KindState& state, AdAnalyticEvents stem, const std::string& adUnitId) {
    AdRequestData* data = Find(state, adUnitId);
    if (!data) return;
    // Existing fill data is kept and only its response time is replaced. A load requested at 100
    // and answered at 103.5 records 3.5 seconds.
    if (!data->fillData) data->fillData = AdRequestFillData{};
    data->fillData->responseTime = Now() - data->reqStartTime;
    data->requestStatus = AdRequestStatus::FILLED;
    _adAnalytics.SendAdEvent(AdEventName(stem, ToString(AdRequestStatus::FILLED)));
}

void MoPubAdManager::OnFailed(KindState& state, AdAnalyticEvents stem, const std::string& adUnitId,
                              const std::string& error) {
    AdRequestData* data = Find(state, adUnitId);
    if (!data) return;
    data->fillData.reset();
    // This ends the wait in LoadRoutine, which then retries. If no routine is running, the unit
    // keeps the status until the next Request resets it.
    data->requestStatus = Classify(error);
    _adAnalytics.SendAdEvent(AdEventName(stem, ToString(data->requestStatus)));
    LogLoadFailure(FormatOf(state.kind), &state, adUnitId, data->requestStatus, error);
}

AdFailureLog::Format MoPubAdManager::FormatOf(Kind kind) {
    return kind == Kind::Interstitial ? AdFailureLog::Format::Interstitial : AdFailureLog::Format::Rewarded;
}

// Ad unit ids are not secrets (the app ships them, the SDK journals them in full), so the lines name them.
void MoPubAdManager::LogLoadFailure(AdFailureLog::Format format, KindState* state,
                                    const std::string& adUnitId, AdRequestStatus status,
                                    const std::string& error) {
    const bool noFill = status == AdRequestStatus::NO_FILL;
    std::string text = std::string(AdFailureLog::Name(format)) + " load for ad unit '" + adUnitId + "' " +
                       (noFill ? "found no ad to show" : "failed") + ": \"" + error + "\"";
    const AdRequestData* data = state ? Find(*state, adUnitId) : nullptr;
    // Only a running routine will retry. Banners are passed with a null state and so take the
    // other branch.
    if (data && data->requestRoutine.IsRunning()) {
        // The subtraction is unsigned, so the list must not be empty; SetIntervals refuses an
        // empty one for this reason too.
        const size_t last = state->intervals.size() - 1;
        const int gap = state->intervals[std::min(static_cast<size_t>(data->nextIntervalIndex), last)];
        // The same sum as the wait in LoadRoutine: a last request at 100, a gap of 5 and a failure
        // at 101.5 leave 3.5, logged as "4 s".
        const float wait = state->lastRequestStartTime + static_cast<float>(gap) - Now();
        text +=
            wait > 0.f ? "; the next request in " + WholeSeconds(wait) : "; the next request goes at once";
    } else {
        text += "; no retry is scheduled";
    }
    _failureLog.Report(noFill ? AdFailureLog::Outcome::NoFill : AdFailureLog::Outcome::LoadFailed, format,
                       Now(), text);
}

void MoPubAdManager::LogShowFailure(Kind kind, const std::string& adUnitId, const std::string& error) {
    _failureLog.Report(AdFailureLog::Outcome::ShowFailed, FormatOf(kind), Now(),
                       std::string(AdFailureLog::Name(FormatOf(kind))) + " show for ad unit '" + adUnitId +
                           "' failed: \"" + error + "\"");
}

void MoPubAdManager::OnBannerLoaded(const std::string& adUnitId, float height) {
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    if (it == _bannerAdUnitRequestMapping.end()) return;
    // Stored before the event goes out, so a listener that asks IsBannerReady already gets true.
    it->second.requestStatus = AdRequestStatus::FILLED;
    OnBannerLoadedEvent.Raise(adUnitId, height);
    _adAnalytics.SendAdEvent(AdEventName(AdAnalyticEvents::AD_BANNER_REQ, ToString(AdRequestStatus::FILLED)));
}

void MoPubAdManager::OnBannerFailed(const std::string& adUnitId, const std::string& error) {
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    if (it == _bannerAdUnitRequestMapping.end()) return;
    it->second.requestStatus = Classify(error);
    _adAnalytics.SendAdEvent(
        AdEventName(AdAnalyticEvents::AD_BANNER_REQ, ToString(it->second.requestStatus)));
    LogLoadFailure(AdFailureLog::Format::Banner, nullptr, adUnitId, it->second.requestStatus, error);
    // The flag returns to its starting value, so a banner hidden before the failure counts as
    // shown once another has loaded.
    if (auto shown = _bannerAdUnitShownMapping.find(adUnitId); shown != _bannerAdUnitShownMapping.end())
        shown->second = true;
}

void MoPubAdManager::OnRewardedClosed(const std::string& adUnitId) {
    auto it = _rewardedAdUnitResultMapping.find(adUnitId);
    if (it == _rewardedAdUnitResultMapping.end()) return;
    // Turns the result noted during the video into one outcome. REWARD and ERROR pass through, and
    // NONE becomes CLOSE, a video closed without a reward.
    const AdResult outcome = it->second == AdResult::REWARD  ? AdResult::REWARD
                             : it->second == AdResult::ERROR ? AdResult::ERROR
                                                             : AdResult::CLOSE;
    // The analytics event depends on a listener being present and is sent just before that
    // listener is told.
    if (OnRewardedVideoShowEvent.HasSubscribers()) {
        _adAnalytics.SendAdEvent(AdEventName(AdAnalyticEvents::AD_REW_SHOW, ToString(outcome)));
        OnRewardedVideoShowEvent.Raise(adUnitId, _rewardedShowFrom, outcome);
    }
    // The handlers may have started a new show; look the entry up again.
    _rewardedAdUnitResultMapping[adUnitId] = AdResult::NONE;
}

// The SDK notices that use this name only the unit, so the kinds are searched in turn. An id
// registered for two kinds resolves to the first in this order.
AdRequestData* MoPubAdManager::FindForFillData(const std::string& adUnitId) {
    if (AdRequestData* data = Find(_interstitial, adUnitId)) return data;
    if (AdRequestData* data = Find(_rewarded, adUnitId)) return data;
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    return it == _bannerAdUnitRequestMapping.end() ? nullptr : &it->second;
}

void MoPubAdManager::OnImpressionTracked(const std::string& adUnitId, const sdk::ImpressionData& impression) {
    // Recorded only while the unit holds fill data, which OnLoaded creates.
    if (AdRequestData* data = FindForFillData(adUnitId); data && data->fillData)
        data->fillData->lineItemKey = impression.adGroupId;
}

void MoPubAdManager::OnAdapterResponseTime(const std::string& adUnitId, float seconds) {
    if (AdRequestData* data = FindForFillData(adUnitId); data && data->fillData)
        data->fillData->networkResponseTime = seconds;
}

// Answered from the stored status without asking the SDK, so the load, failure and expiry handlers
// have to keep that status current.
bool MoPubAdManager::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = _interstitial.units.find(adUnitId);
    return _isEnabled && it != _interstitial.units.end() &&
           it->second.requestStatus == AdRequestStatus::FILLED;
}

std::vector<std::pair<std::string, std::string>> MoPubAdManager::FillParameters(
    const AdRequestFillData& fill) const {
    return {{"med", "mopub"},
            {"item", fill.lineItemKey},
            {"respT", AdAnalytics::TwoDecimals(fill.responseTime)},
            {"netRespT", AdAnalytics::TwoDecimals(fill.networkResponseTime)}};
}

void MoPubAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    AdRequestData* data = Find(_interstitial, adUnitId);
    if (!data) return;
    bool failed = false;
    try {
        // A unit without fill data reports default values. The start events below share the try
        // block with the show, so an exception from any of them also counts as a failed show.
        const AdRequestFillData fill = data->fillData.value_or(AdRequestFillData{});
        _adAnalytics.SendAdStartEvent(AdEventName(AdAnalyticEvents::AD_INT_START), fill.responseTime);
        _adAnalytics.TrackAttribution(_appTracking.GetInterstitialEventId(), FillParameters(fill));
        _sdk.ShowInterstitialAd(adUnitId);
    } catch (const std::exception& e) {
        LogShowFailure(Kind::Interstitial, adUnitId, e.what());
        failed = true;
    }
    // The show consumed the ad; the pacing layer asks for the next one when the show ends. The unit is reset
    // before a failure is announced, so that the request made on hearing it finds the unit free.
    ResetUnit(_interstitial, adUnitId);
    if (failed) OnInterstitialShowEvent.Raise(adUnitId, AdResult::ERROR);
}

// Clears the unit's record and stops its load; no call goes to the SDK.
void MoPubAdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    ResetUnit(_interstitial, adUnitId);
}

void MoPubAdManager::ResetUnit(KindState& state, const std::string& adUnitId) {
    if (AdRequestData* data = Find(state, adUnitId)) {
        // Stopped before the reset. If the routine ran on, it would find the status no longer
        // REQUESTING, take that for a failure and start another load.
        data->requestRoutine.Stop();
        data->Reset();
    }
}

// An exception from the SDK counts as no video, so callers need only handle false.
bool MoPubAdManager::HasRewardedVideo(const std::string& adUnitId) {
    if (!_isEnabled) return false;
    try {
        return _sdk.HasRewardedVideo(adUnitId);
    } catch (const std::exception& e) {
        Warn(e);
        return false;
    }
}

void MoPubAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    if (!HasRewardedVideo(adUnitId)) return;
    // The SDK's close notice carries only the unit, so the origin of the show is kept for
    // OnRewardedClosed. One value serves all units, and the latest show sets it.
    _rewardedShowFrom = from;
    bool failed = false;
    try {
        // The SDK alone decided above that a video exists, so the unit may have no record or fill
        // data here; default values are then reported.
        const AdRequestData* data = Find(_rewarded, adUnitId);
        const AdRequestFillData fill = data && data->fillData ? *data->fillData : AdRequestFillData{};
        _adAnalytics.SendAdStartEvent(AdEventName(AdAnalyticEvents::AD_REW_START), fill.responseTime);
        _adAnalytics.TrackAttribution(_appTracking.GetRewardedEventId(), FillParameters(fill));
        _sdk.ShowRewardedVideo(adUnitId, "");
    } catch (const std::exception& e) {
        LogShowFailure(Kind::Rewarded, adUnitId, e.what());
        failed = true;
    }
    ResetUnit(_rewarded, adUnitId);
    if (failed) OnRewardedVideoShowEvent.Raise(adUnitId, _rewardedShowFrom, AdResult::ERROR);
}

std::vector<Reward> MoPubAdManager::GetAvailableRewards(const std::string& adUnitId) {
    std::vector<Reward> rewards;
    for (const auto& reward : _sdk.GetAvailableRewards(adUnitId))
        rewards.push_back({reward.label, reward.amount});
    return rewards;
}

void MoPubAdManager::SelectReward(const std::string& adUnitId, const Reward& reward) {
    _sdk.SelectReward(adUnitId, {reward.Label, reward.Amount});
}

void MoPubAdManager::RequestBanner(const std::string& adUnitId, AdPosition position) {
    if (!_isEnabled || !_bannerAdUnitRequestMapping.contains(adUnitId)) return;
    // The cast goes by number, so AdPosition and sdk::BannerPosition must keep matching values.
    _sdk.RequestBanner(adUnitId, static_cast<sdk::BannerPosition>(position), sdk::BannerSize{320, 50});
}

bool MoPubAdManager::IsBannerReady(const std::string& adUnitId) const {
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    return it != _bannerAdUnitRequestMapping.end() && it->second.requestStatus == AdRequestStatus::FILLED;
}

bool MoPubAdManager::IsBannerShown(const std::string& adUnitId) const {
    auto it = _bannerAdUnitShownMapping.find(adUnitId);
    return IsBannerReady(adUnitId) && it != _bannerAdUnitShownMapping.end() && it->second;
}

void MoPubAdManager::ShowBanner(const std::string& adUnitId) {
    if (!_isEnabled) return;
    _sdk.ShowBanner(adUnitId, true);
    // The flag changes only for a loaded banner; before that it keeps its earlier value.
    if (IsBannerReady(adUnitId)) _bannerAdUnitShownMapping[adUnitId] = true;
}

// Works even while ads are disabled, so a banner already on screen can still be taken down.
void MoPubAdManager::HideBanner(const std::string& adUnitId) {
    _sdk.ShowBanner(adUnitId, false);
    if (IsBannerReady(adUnitId)) _bannerAdUnitShownMapping[adUnitId] = false;
}

void MoPubAdManager::DestroyBanner(const std::string& adUnitId) {
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    if (it == _bannerAdUnitRequestMapping.end()) return;
    if (it->second.requestStatus != AdRequestStatus::NONE) _sdk.DestroyBanner(adUnitId);
    // The record is reset but stays registered, so the same unit can be requested again without
    // another setup call.
    it->second.Reset();
    if (auto shown = _bannerAdUnitShownMapping.find(adUnitId); shown != _bannerAdUnitShownMapping.end())
        shown->second = true;
}

void MoPubAdManager::RefreshBanner(const std::string& adUnitId, const std::string& keywords) {
    _sdk.RefreshBanner(adUnitId, keywords, "");
}

// Does for each unit of a kind what ResetUnit does for one. No new ad is requested; the next
// Request starts again at the first interval.
void MoPubAdManager::RestartUnits(KindState& state) {
    for (auto& [id, data] : state.units) {
        data.requestRoutine.Stop();
        data.Reset();
    }
}

void MoPubAdManager::RestartBannerAdUnits() {
    std::vector<std::string> ids;
    for (auto& [id, data] : _bannerAdUnitRequestMapping) {
        data.requestRoutine.Stop();
        ids.push_back(id);
    }
    // The ids were copied first so that the SDK is not called while the map is being walked.
    for (const auto& id : ids) DestroyBanner(id);
}

// Unregisters the banners: requests and load answers for them are ignored until SetupBannerAdUnits
// adds them again.
void MoPubAdManager::ClearBannerAdUnits() {
    _bannerAdUnitRequestMapping.clear();
    _bannerAdUnitShownMapping.clear();
}

// Gives null for an unknown unit, otherwise the live record, whose contents change as loads
// proceed.
const AdRequestData* MoPubAdManager::InterstitialRequestData(const std::string& adUnitId) const {
    auto it = _interstitial.units.find(adUnitId);
    return it == _interstitial.units.end() ? nullptr : &it->second;
}

const AdRequestData* MoPubAdManager::RewardedRequestData(const std::string& adUnitId) const {
    auto it = _rewarded.units.find(adUnitId);
    return it == _rewarded.units.end() ? nullptr : &it->second;
}

const AdRequestData* MoPubAdManager::BannerRequestData(const std::string& adUnitId) const {
    auto it = _bannerAdUnitRequestMapping.find(adUnitId);
    return it == _bannerAdUnitRequestMapping.end() ? nullptr : &it->second;
}

// NONE means that no result is waiting: the unit is unknown, nothing has been noted for it yet, or
// its last result was cleared on close.
AdResult MoPubAdManager::RewardedResult(const std::string& adUnitId) const {
    auto it = _rewardedAdUnitResultMapping.find(adUnitId);
    return it == _rewardedAdUnitResultMapping.end() ? AdResult::NONE : it->second;
}

}  // namespace tidepool::services::production

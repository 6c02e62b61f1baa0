/*
 * Simulates ad mediation without a network: each call is journalled, and seeded random draws and
 * delayed callbacks decide when and how it is answered. Every ad unit is a small state machine:
 * Idle, Loading on a request, Loaded on success, and for full-screen ads Showing, then Idle again.
 * A unit's generation number ties a pending callback to the load or show that posted it, so late
 * answers, expiries and closings are dropped once the unit has moved on. State changes come before
 * the events that report them, so handlers see the new state.
 */
#include "sdk/ads/LocalAdMediationSdk.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "sdk/ads/SimulatedAdScreen.h"
#include "sdk/consent/ConsentSdk.h"

namespace tidepool::sdk {
namespace {

// Indexed by the numeric value of Kind, so the names must stay in the enumerators' order and a new
// kind needs its own entry.
const char* KindName(int kind) {
    static const char* names[] = {"interstitial", "rewarded", "banner"};
    return names[kind];
}

nlohmann::ordered_json Describe(const MediatedNetwork& network) {
    nlohmann::ordered_json configuration = nlohmann::ordered_json::object();
    // Network settings hold credentials, so only their redacted form reaches the journal.
    for (const auto& [key, secret] : network.networkConfiguration) configuration[key] = secret.Redacted();
    return {{"name", network.name},
            {"adapterConfigurationClassName", network.adapterConfigurationClassName},
            {"mediationSettings", network.mediationSettings},
            {"networkConfiguration", configuration}};
}

}  // namespace

// All chance comes from this one seeded generator. The same seed repeats a session only while the
// draws happen in the same order, so adding or moving a draw changes every later outcome.
LocalAdMediationSdk::LocalAdMediationSdk(engine::World& world, const SdkEnvironment& environment,
                                         const ConsentSdk& consent)
    : _world(world),
      _environment(environment),
      _consent(consent),
      _journal(environment.JournalPath("ads"), world.Time()),
      _callbacks(world),
      _random(environment.ads.seed) {}

// The ad screens live in the world's scene and would stay there after this object is gone.
LocalAdMediationSdk::~LocalAdMediationSdk() {
    for (auto& [id, unit] : _units)
        if (unit.screen) _world.Destroy(*unit.screen);
}

void LocalAdMediationSdk::InitializeSdk(const AdSdkConfiguration& configuration) {
    // Journalled before the check below, so repeated calls show up too, marked as ignored.
    _journal.Write("InitializeSdk", [&] {
        Journal::Fields networks = Journal::Fields::array();
        for (const auto& network : configuration.mediatedNetworks) networks.push_back(Describe(network));
        return Journal::Fields{{"adUnitId", configuration.adUnitId},
                               {"logLevel", static_cast<int>(configuration.logLevel)},
                               {"allowLegitimateInterest", configuration.allowLegitimateInterest},
                               {"mediatedNetworks", networks},
                               {"ignored", _initializing || _initialized}};
    });
    if (_initializing || _initialized) return;
    _initializing = true;
    // The id is copied into the callback because the configuration reference may no longer be
    // valid when it runs. Until then requests still throw.
    _callbacks.PostAfter(_environment.ads.initialisationSeconds, [this, adUnitId = configuration.adUnitId] {
        _initializing = false;
        // Set before the event, so a handler can request ads at once.
        _initialized = true;
        Notify("SdkInitialized", adUnitId);
        OnSdkInitializedEvent.Raise(adUnitId);
    });
}

void LocalAdMediationSdk::ReportApplicationOpen(const std::string& iTunesAppId) {
    _journal.Write("ReportApplicationOpen", [&] { return Journal::Fields{{"iTunesAppId", iTunesAppId}}; });
}

void LocalAdMediationSdk::EnableLocationSupport(bool enabled) {
    _journal.Write("EnableLocationSupport", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

void LocalAdMediationSdk::LoadPlugins(const std::vector<std::string>& adUnitIds, Kind kind,
                                      const char* call) {
    _journal.Write(call, [&] { return Journal::Fields{{"adUnitIds", adUnitIds}}; });
    for (const auto& id : adUnitIds) {
        // An existing unit is left alone: naming it again neither changes its kind nor loses a
        // loaded ad.
        auto [it, added] = _units.try_emplace(id);
        if (added) it->second.kind = kind;
    }
}

void LocalAdMediationSdk::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    LoadPlugins(adUnitIds, Kind::Interstitial, "LoadInterstitialPluginsForAdUnits");
}
void LocalAdMediationSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    LoadPlugins(adUnitIds, Kind::Rewarded, "LoadRewardedVideoPluginsForAdUnits");
}
void LocalAdMediationSdk::LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    LoadPlugins(adUnitIds, Kind::Banner, "LoadBannerPluginsForAdUnits");
}

// A unit of another kind counts as unknown, so a banner id passed to an interstitial call finds
// nothing.
LocalAdMediationSdk::Unit* LocalAdMediationSdk::Find(const std::string& adUnitId, Kind kind) {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.kind == kind ? &it->second : nullptr;
}

const LocalAdMediationSdk::Unit* LocalAdMediationSdk::Find(const std::string& adUnitId, Kind kind) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.kind == kind ? &it->second : nullptr;
}

// The common precondition of the request and full-screen show calls. It separates calling too
// early (logic_error) from an id without a matching plug-in (invalid_argument), and puts the
// call's name in the message.
LocalAdMediationSdk::Unit& LocalAdMediationSdk::Require(const std::string& adUnitId, Kind kind,
                                                        const char* call) {
    if (!_initialized) throw std::logic_error(std::string(call) + ": the ad SDK is not initialized");
    Unit* unit = Find(adUnitId, kind);
    if (!unit)
        throw std::invalid_argument(std::string(call) + ": no " + KindName(static_cast<int>(kind)) +
                                    " plug-in loaded for ad unit " + adUnitId);
    return *unit;
}

void LocalAdMediationSdk::RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                                const std::string& userDataKeywords) {
    // Written before Require, so a request that throws still leaves a trace. Consent is read at
    // this moment and only recorded; it does not influence the load.
    _journal.Write("RequestInterstitialAd", [&] {
        return Journal::Fields{{"adUnitId", adUnitId},
                               {"keywords", keywords},
                               {"userDataKeywords", userDataKeywords},
                               {"personalised", _consent.CanCollectPersonalInfo()}};
    });
    StartLoad(adUnitId, Require(adUnitId, Kind::Interstitial, "RequestInterstitialAd"));
}

void LocalAdMediationSdk::RequestRewardedVideo(
    const std::string& adUnitId, const std::vector<std::map<std::string, std::string>>& mediationSettings,
    const std::string& keywords, const std::string& userDataKeywords, double latitude, double longitude,
    const std::string& customerId) {
    _journal.Write("RequestRewardedVideo", [&] {
        return Journal::Fields{
            {"adUnitId", adUnitId},     {"mediationSettings", mediationSettings},
            {"keywords", keywords},     {"userDataKeywords", userDataKeywords},
            {"latitude", latitude},     {"longitude", longitude},
            {"customerId", customerId}, {"personalised", _consent.CanCollectPersonalInfo()}};
    });
    StartLoad(adUnitId, Require(adUnitId, Kind::Rewarded, "RequestRewardedVideo"));
}

void LocalAdMediationSdk::RequestBanner(const std::string& adUnitId, BannerPosition position,
                                        BannerSize size) {
    // Position and size are only recorded; the loaded event reports the height from the
    // environment settings.
    _journal.Write("RequestBanner", [&] {
        return Journal::Fields{{"adUnitId", adUnitId},
                               {"position", static_cast<int>(position)},
                               {"width", size.width},
                               {"height", size.height},
                               {"personalised", _consent.CanCollectPersonalInfo()}};
    });
    StartLoad(adUnitId, Require(adUnitId, Kind::Banner, "RequestBanner"));
}

// Moves the unit to Loading and schedules its answer. A unit that is already Loaded may be
// requested again: it gives up its current ad, and the new generation cancels that ad's expiry.
void LocalAdMediationSdk::StartLoad(const std::string& adUnitId, Unit& unit) {
    if (unit.state == State::Loading || unit.state == State::Showing) return;  // one answer per load
    unit.state = State::Loading;
    const unsigned generation = ++unit.generation;
    // The unit stays in Loading with no event to come, and further requests end at the check
    // above.
    if (NeverAnswers()) return;
    const auto& ads = _environment.ads;
    // Taking the minimum and maximum accepts settings in either order: 3 and 1 still give a
    // latency between 1 and 3.
    const float latency =
        _random.Range(static_cast<float>(std::min(ads.minLatencySeconds, ads.maxLatencySeconds)),
                      static_cast<float>(std::max(ads.minLatencySeconds, ads.maxLatencySeconds)));
    // Reachability is fixed at the time of the request; a change during the latency does not
    // affect this load.
    const bool reachable = _environment.networkReachable;
    _callbacks.PostAfter(latency, [this, adUnitId, generation, latency, reachable] {
        AnswerLoad(adUnitId, generation, latency, reachable);
    });
}

void LocalAdMediationSdk::AnswerLoad(const std::string& adUnitId, unsigned generation, float latency,
                                     bool reachable) {
    // Looked up again by id, as the unit may have changed during the latency. A banner destroyed
    // meanwhile has a higher generation and gets no answer.
    auto it = _units.find(adUnitId);
    if (it == _units.end() || it->second.generation != generation || it->second.state != State::Loading)
        return;
    Unit& unit = it->second;
    const Kind kind = unit.kind;
    // One draw picks the outcome: with a fill rate of 0.7 and an error rate of 0.1, 0.5 loads,
    // 0.75 is an adapter error and 0.9 finds no ads. It is taken even when the network is
    // unreachable.
    const double draw = _random.Value();
    std::string error;
    if (!reachable)
        error = "Network connection unavailable.";
    else if (draw >= _environment.ads.fillRate)
        error = draw < _environment.ads.fillRate + _environment.ads.errorRate
                    ? "Network adapter error: the mediated network answered with an invalid response."
                    : "No ads found.";
    if (!error.empty()) {
        // Idle before the failure event, so a handler may retry straight away without StartLoad
        // dropping the request.
        unit.state = State::Idle;
        Notify("LoadFailed", adUnitId, {{"kind", KindName(static_cast<int>(kind))}, {"error", error}});
        if (kind == Kind::Interstitial)
            OnInterstitialFailedEvent.Raise(adUnitId, error);
        else if (kind == Kind::Rewarded)
            OnRewardedVideoFailedEvent.Raise(adUnitId, error);
        else
            OnBannerFailedEvent.Raise(adUnitId, error);
        return;
    }
    unit.state = State::Loaded;
    unit.lineItem = "sim-line-item-" + std::to_string(_random.Range(1, 6));
    // The mediated network's own share of the latency; the rest is the mediation round trip.
    const float networkSeconds = std::max(0.f, latency - 0.1f);
    Notify("Loaded", adUnitId, {{"kind", KindName(static_cast<int>(kind))}, {"lineItem", unit.lineItem}});
    if (kind == Kind::Interstitial) {
        OnInterstitialLoadedEvent.Raise(adUnitId);
    } else if (kind == Kind::Rewarded) {
        OnRewardedVideoLoadedEvent.Raise(adUnitId);
    } else {
        // Applies to a refreshed banner too, so one that was hidden becomes visible again when its
        // new ad loads.
        unit.visible = true;  // banners show where they were requested as soon as they load
        OnBannerLoadedEvent.Raise(adUnitId, _environment.ads.bannerHeight);
    }
    OnAdapterResponseTimeEvent.Raise(adUnitId, networkSeconds);
    // Banners do not expire, and a setting of 0 or less turns expiry off for the other kinds.
    if (kind == Kind::Banner || _environment.ads.expirySeconds <= 0) return;
    // Scheduled even if a handler of the loaded event has already shown the ad. Showing raises the
    // generation, so the check inside then drops the expiry.
    _callbacks.PostAfter(_environment.ads.expirySeconds, [this, adUnitId, generation] {
        auto found = _units.find(adUnitId);
        if (found == _units.end() || found->second.generation != generation ||
            found->second.state != State::Loaded)
            return;
        found->second.state = State::Idle;
        Notify("Expired", adUnitId);
        if (found->second.kind == Kind::Interstitial)
            OnInterstitialExpiredEvent.Raise(adUnitId);
        else
            OnRewardedVideoExpiredEvent.Raise(adUnitId);
    });
}

// The line item chosen at load time serves as both group id and group name. The revenue is a fresh
// draw, so calling this advances the random sequence; currency and precision keep their defaults.
ImpressionData LocalAdMediationSdk::Impression(const std::string& adUnitId, const Unit& unit) {
    ImpressionData data;
    data.adUnitId = adUnitId;
    data.adGroupId = unit.lineItem;
    data.adGroupName = unit.lineItem;
    data.networkName = "Simulated";
    data.publisherRevenue = _random.Range(0.001f, 0.02f);
    return data;
}

void LocalAdMediationSdk::ShowScreen(const std::string& adUnitId, Unit& unit, const char* title,
                                     std::function<void()> close, std::function<void()> click) {
    // Without a screen nobody can close or click the ad, and the timers in the show methods end it
    // alone.
    if (!_environment.ads.showScreen) return;
    // Keeping the game object lets EndShow and the destructor remove the screen.
    unit.screen = SimulatedAdScreen::Show(
                      _world.MainScene(), std::string(title) + "\n" + unit.lineItem + "\n" + adUnitId,
                      _callbacks.Guarded(std::move(close)), _callbacks.Guarded(std::move(click)))
                      .gameObject();
}

// Ends a show exactly once. The close button and the timer both lead here: the first finds Showing
// and gets true, the second finds Idle and gets false. The generation covers the case where the
// unit is already in a later show when an old timer fires.
bool LocalAdMediationSdk::EndShow(const std::string& adUnitId, Kind kind, unsigned generation) {
    Unit* unit = Find(adUnitId, kind);
    if (!unit || unit->generation != generation || unit->state != State::Showing) return false;
    unit->state = State::Idle;
    if (unit->screen) _world.Destroy(*unit->screen);
    unit->screen.Reset();
    return true;
}

void LocalAdMediationSdk::ShowInterstitialAd(const std::string& adUnitId) {
    _journal.Write("ShowInterstitialAd", [&] { return Journal::Fields{{"adUnitId", adUnitId}}; });
    Unit& unit = Require(adUnitId, Kind::Interstitial, "ShowInterstitialAd");
    // Loading, expired and already showing ads all end up here.
    if (unit.state != State::Loaded)
        throw std::logic_error("ShowInterstitialAd: no interstitial loaded for ad unit " + adUnitId);
    unit.state = State::Showing;
    // Cancels the pending expiry of the loaded ad and gives this show its own number for EndShow.
    const unsigned generation = ++unit.generation;
    // The ad then stays in Showing: no events, no screen and no timer follow.
    if (NeverAnswers()) return;
    // Built now and captured by value, so the event reports the line item that was shown even if
    // the unit changes later.
    const ImpressionData impression = Impression(adUnitId, unit);
    _callbacks.Post([this, adUnitId, impression] {
        Notify("InterstitialShown", adUnitId);
        OnInterstitialShownEvent.Raise(adUnitId);
        OnImpressionTrackedEvent.Raise(adUnitId, impression);
    });
    // Shared by the close button and the display timer; whichever comes second stops at EndShow
    // and raises nothing.
    auto dismiss = [this, adUnitId, generation] {
        if (!EndShow(adUnitId, Kind::Interstitial, generation)) return;
        Notify("InterstitialDismissed", adUnitId);
        OnInterstitialDismissedEvent.Raise(adUnitId);
    };
    // A click leaves the show running, so it can be reported more than once.
    ShowScreen(adUnitId, unit, "Simulated interstitial", dismiss, [this, adUnitId] {
        Notify("InterstitialClicked", adUnitId);
        OnInterstitialClickedEvent.Raise(adUnitId);
    });
    _callbacks.PostAfter(_environment.ads.adDisplaySeconds, dismiss);
}

bool LocalAdMediationSdk::HasRewardedVideo(const std::string& adUnitId) const {
    const Unit* unit = Find(adUnitId, Kind::Rewarded);
    // False again as soon as the video starts, because the state is then Showing.
    return _initialized && unit && unit->state == State::Loaded;
}

// Ends the show first, so handlers can already request the next video. The reward event precedes
// the closed event, which is raised with or without a reward.
void LocalAdMediationSdk::FinishRewarded(const std::string& adUnitId, unsigned generation, bool rewarded,
                                         AdReward reward) {
    if (!EndShow(adUnitId, Kind::Rewarded, generation)) return;
    if (rewarded) {
        Notify("RewardedVideoReceivedReward", adUnitId, {{"label", reward.label}, {"amount", reward.amount}});
        OnRewardedVideoReceivedRewardEvent.Raise(adUnitId, reward.label, static_cast<float>(reward.amount));
    }
    Notify("RewardedVideoClosed", adUnitId);
    OnRewardedVideoClosedEvent.Raise(adUnitId);
}

void LocalAdMediationSdk::ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) {
    _journal.Write("ShowRewardedVideo", [&] {
        return Journal::Fields{{"adUnitId", adUnitId}, {"customData", customData}};
    });
    Unit& unit = Require(adUnitId, Kind::Rewarded, "ShowRewardedVideo");
    if (unit.state != State::Loaded)
        throw std::logic_error("ShowRewardedVideo: no rewarded video loaded for ad unit " + adUnitId);
    unit.state = State::Showing;
    const unsigned generation = ++unit.generation;
    if (NeverAnswers()) return;
    const auto& ads = _environment.ads;
    // One draw decides the whole show: with a reward probability of 0.8 and a close probability of
    // 0.15, 0.5 is watched to the end, 0.9 is closed early and 0.97 fails to play.
    const double draw = _random.Value();
    // Copied at the start, so a SelectReward call during the video counts for the next show. A
    // selection without a label falls back to the environment's reward.
    const AdReward reward =
        unit.selectedReward.label.empty() ? AdReward{ads.rewardLabel, ads.rewardAmount} : unit.selectedReward;
    if (draw >= ads.rewardProbability + ads.closeProbability) {
        _callbacks.Post([this, adUnitId, generation, reward] {
            const std::string error = "The video could not be played.";
            Notify("RewardedVideoFailedToPlay", adUnitId, {{"error", error}});
            // The unit is still Showing while these handlers run, so a request made here is
            // dropped by StartLoad; the closed event raised by FinishRewarded is the point to load
            // again. A failed video reports neither a shown event nor an impression.
            OnRewardedVideoFailedToPlayEvent.Raise(adUnitId, error);
            FinishRewarded(adUnitId, generation, false, reward);
        });
        return;
    }
    const ImpressionData impression = Impression(adUnitId, unit);
    _callbacks.Post([this, adUnitId, impression] {
        Notify("RewardedVideoShown", adUnitId);
        OnRewardedVideoShownEvent.Raise(adUnitId);
        OnImpressionTrackedEvent.Raise(adUnitId, impression);
    });
    // Closed with the button before the video ends: no reward.
    ShowScreen(
        adUnitId, unit, "Simulated rewarded video",
        [this, adUnitId, generation, reward] { FinishRewarded(adUnitId, generation, false, reward); },
        [this, adUnitId] {
            Notify("RewardedVideoClicked", adUnitId);
            OnRewardedVideoClickedEvent.Raise(adUnitId);
            // Unlike an interstitial, a clicked video also reports leaving the application.
            OnRewardedVideoLeavingApplicationEvent.Raise(adUnitId);
        });
    const bool watchedToTheEnd = draw < ads.rewardProbability;
    // Both outcomes use the same timer path and differ in delay and reward. If the close button
    // was used earlier, the timer finds the show ended and does nothing.
    _callbacks.PostAfter(watchedToTheEnd ? ads.adDisplaySeconds : ads.earlyCloseSeconds,
                         [this, adUnitId, generation, reward, watchedToTheEnd] {
                             FinishRewarded(adUnitId, generation, watchedToTheEnd, reward);
                         });
}

std::vector<AdReward> LocalAdMediationSdk::GetAvailableRewards(const std::string& adUnitId) const {
    // An unknown unit gives an empty list instead of an exception, even before initialisation.
    if (!Find(adUnitId, Kind::Rewarded)) return {};
    return {AdReward{_environment.ads.rewardLabel, _environment.ads.rewardAmount}};
}

void LocalAdMediationSdk::SelectReward(const std::string& adUnitId, const AdReward& reward) {
    _journal.Write("SelectReward", [&] {
        return Journal::Fields{{"adUnitId", adUnitId}, {"label", reward.label}, {"amount", reward.amount}};
    });
    // Selections for unknown units are ignored after being journalled. The reward is not compared
    // with GetAvailableRewards, and it stays selected for later shows until another call replaces
    // it.
    if (Unit* unit = Find(adUnitId, Kind::Rewarded)) unit->selectedReward = reward;
}

void LocalAdMediationSdk::ShowBanner(const std::string& adUnitId, bool show) {
    // Looked up before journalling so that the entry can tell whether the unit was known; the
    // other banner calls do the same.
    Unit* unit = Find(adUnitId, Kind::Banner);
    _journal.Write("ShowBanner", [&] {
        return Journal::Fields{{"adUnitId", adUnitId}, {"show", show}, {"known", unit != nullptr}};
    });
    // Showing a banner that is not loaded leaves it hidden, and the wish is not remembered.
    if (unit) unit->visible = show && unit->state == State::Loaded;
}

void LocalAdMediationSdk::RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                                        const std::string& userDataKeywords) {
    Unit* unit = Find(adUnitId, Kind::Banner);
    _journal.Write("RefreshBanner", [&] {
        return Journal::Fields{{"adUnitId", adUnitId},
                               {"keywords", keywords},
                               {"userDataKeywords", userDataKeywords},
                               {"known", unit != nullptr}};
    });
    // Acts only on a loaded banner; in other cases it does nothing, where RequestBanner might
    // throw. Visibility is left as it is while the new ad loads.
    if (unit && _initialized && unit->state == State::Loaded) {
        unit->state = State::Idle;
        StartLoad(adUnitId, *unit);
    }
}

void LocalAdMediationSdk::DestroyBanner(const std::string& adUnitId) {
    Unit* unit = Find(adUnitId, Kind::Banner);
    _journal.Write("DestroyBanner", [&] {
        return Journal::Fields{{"adUnitId", adUnitId}, {"known", unit != nullptr}};
    });
    if (!unit) return;
    unit->state = State::Idle;
    unit->visible = false;
    // Makes a pending load answer stale, so a destroyed banner does not reappear. The unit stays
    // registered and can be requested again without loading its plug-in.
    ++unit->generation;
}

// Only journals; the caller raises the event itself right after. With the entry written first,
// calls made by handlers appear in the journal after the notification that caused them.
void LocalAdMediationSdk::Notify(const char* event, const std::string& adUnitId,
                                 nlohmann::ordered_json extra) {
    _journal.Write("notify", [&] {
        Journal::Fields fields = {{"event", event}, {"adUnitId", adUnitId}};
        // Extra fields follow the two fixed ones, and a field with the same name would replace the
        // fixed value. Anything but an object adds nothing.
        if (extra.is_object())
            for (auto& [key, value] : extra.items()) fields[key] = value;
        return fields;
    });
}

}  // namespace tidepool::sdk

#pragma once

#include <string>

#include "engine/core/Event.h"
#include "services/AdResult.h"

namespace tidepool::services {

// The game's only way to ads. Works with the first ad unit of each list of the ad-unit asset, counts shows
// for the attribution goals, delivers every outcome through the two static events and asks for the next ad of
// a kind as soon as a show of that kind ends. Without a live facade, or with an empty list, a question
// answers false and a request does nothing.
//
// Rewarded contract: ask HasRewardedVideo() (if false, show "No video available!"); subscribe to
// OnRewardedAdWatched; call ShowRewardedAd(label). The handler hears every rewarded outcome of the game, acts
// only on its own label and grants the reward only for REWARD. An outcome arrives once per show, when the
// player closes the video (or at once with ERROR if the show failed to start); nothing arrives when no video
// was available.
struct CV_AdUtility {
    // (unit id, placement label, outcome)
    inline static engine::Event<std::string, std::string, AdResult> OnRewardedAdWatched;
    // (unit id, target, outcome); the target is always empty
    inline static engine::Event<std::string, std::string, AdResult> OnInterstitialAdWatched;

    static bool HasRewardedVideo();
    // True when a video was available; the outcome arrives through OnRewardedAdWatched.
    static bool ShowRewardedAd(const std::string& from);
    static bool ShowRewardedPrivate(const std::string& from);
    static void RequestRewardedAd();
    static bool IsInterstitialReady();
    // True when an interstitial was ready (whether or not the show gap let it show).
    static bool ShowInterstitialAd(const std::string& target);
    static void RequestInterstitialAd();
    static void RequestBanner();
    static void ShowBanner();
    static void HideBanner();
    static void HandleRewardedAdShow(const std::string& unitId, const std::string& from, AdResult result);
    static void HandleInterstitialAdShow(const std::string& unitId, AdResult result);

    // The label of the last rewarded show request.
    static const std::string& RewardedFrom() { return _rewardedFrom; }
    // Forgets the last labels; the facade calls it when it goes.
    static void ResetState();

private:
    inline static std::string _rewardedFrom;
    inline static std::string _interstitialTarget;
};

}  // namespace tidepool::services

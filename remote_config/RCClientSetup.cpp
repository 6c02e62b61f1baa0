/*
 * Reads the remote settings through RCManager's static getters and pushes them out, partly into
 * GameConfig and partly through the ServicesBridge hooks. ApplyConfiguration runs the game half
 * when asked, then the ad half, then the variant report, then the ad restart. No setting is cached
 * here, so the result depends on the configuration RCManager holds at the moment of the call, and
 * the manager must set that before applying. The file-local helpers decide what an absent value
 * means, which differs from setting to setting.
 */
#include "remote_config/RCClientSetup.h"

#include <optional>

#include "engine/log/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelIDs.h"
#include "remote_config/RCDefaultValues.h"
#include "remote_config/RCManager.h"
#include "remote_config/Utilities.h"

namespace tidepool::remote_config {
namespace {

using core::GameConfig;

// A quoted-item list setting, or nothing when the remote text is absent or empty.
std::optional<std::vector<std::string>> ListSetting(const char* key) {
    const std::string text = RCManager::GetStringSetting(key, "");
    if (text.empty()) return std::nullopt;
    return Utilities::CSVToStringArray(text);
}

// The order is replaced as a whole or not at all: names are parsed into a local list, and the
// first one that ParseLevelID does not know ends the method before SetLevelOrder. With three names
// of which the second is unknown, the third is not looked at and the old order stays.
void ApplyLevelOrder() {
    const auto names = ListSetting("LevelOrder");
    if (!names) return;
    std::vector<core::LevelIDs> order;
    order.reserve(names->size());
    for (const std::string& name : *names) {
        const std::optional<core::LevelIDs> id = core::ParseLevelID(name);
        if (!id) {
            engine::Log::Error("Remote LevelIDs are mismatched! Please Try Updating The Application");
            return;
        }
        order.push_back(*id);
    }
    GameConfig::SetLevelOrder(order);
}

// The default of -1 stands for an absent key, so a negative value changes nothing and logs
// nothing. With a minimum of 1, a value of 3 is set, 0 is logged and ignored, and -1 passes
// silently.
void ApplyCount(const char* key, int minimum, void (*set)(int)) {
    const int value = RCManager::GetIntSetting(key, -1);
    if (value >= minimum)
        set(value);
    else if (value >= 0)
        engine::Log::Warning(std::string("RCClientSetup - remote \"") + key + "\" of " +
                             std::to_string(value) + " is ignored; it must be at least " +
                             std::to_string(minimum));
}

std::vector<int> GapsSetting(const char* key, const std::vector<int>& defaults) {
    const std::string text = RCManager::GetStringSetting(key, "");
    return text.empty() ? defaults : Utilities::CSVToIntegerArray(text);
}

}  // namespace

RCClientSetup::RCClientSetup(UserAttributes userAttributes_, AppAttributes appAttributes_,
                             ServicesBridge services)
    : userAttributes(std::move(userAttributes_)),
      appAttributes(std::move(appAttributes_)),
      _services(std::move(services)) {}

// The arguments are evaluated before the hook is tested, so the RCManager reads in a call happen
// even when the hook is empty.
template <class Hook, class... Args>
void RCClientSetup::Call(const Hook& hook, const char* name, Args&&... args) const {
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        engine::Log::Info(std::string("RCClientSetup - services hook ") + name + " is not wired; skipped");
}

void RCClientSetup::ApplySettingsOnApplicationStart() {
    ApplyLevelOrder();
    if (const auto games = ListSetting("MoneyBubbleGames")) GameConfig::SetMoneyBubbleGames(*games);
    if (const auto games = ListSetting("KeyBubbleGames")) GameConfig::SetKeyBubbleGames(*games);
    if (const auto games = ListSetting("TutorialHandGames")) GameConfig::SetTutorialHandGames(*games);
    ApplyCount("WheelTurnCount", 0, &GameConfig::SetWheelTurnCount);
    // The rate-us prompt shows on every n-th eligible call, so n = 0 would divide by zero there.
    ApplyCount("RateUsShowInEachXCall", 1, &GameConfig::SetRateUsShowInEachXCall);
    ApplyCount("ShowRateUsAfterLevel", 0, &GameConfig::SetShowRateUsAfterLevel);
    // Unlike the lists and counts above, which leave GameConfig alone when their key is absent,
    // these last two are written on each run, so a missing key puts them back to false and 0.
    GameConfig::SetDescriptionStatus(RCManager::GetBoolSetting("GameDescriptions", false));
    GameConfig::SetAdShowDelay(RCManager::GetFloatSetting("AdShowDelay", 0.f));
}

void RCClientSetup::ApplyConfiguration(bool isStartupApply, bool isAppResumeApply) {
    if (!isAppResumeApply) ApplySettingsOnApplicationStart();

    std::vector<int> interstitialGaps =
        GapsSetting("InterstitialRequestGaps", RCDefaultValues::InterstitialRequestGaps());
    std::vector<int> rewardedGaps =
        GapsSetting("RewardedRequestGaps", RCDefaultValues::RewardedRequestGaps());
    // Without the remote key the asset's gap is in force again, not the last remote one.
    RCDefaultValues::SetInterstitialShowGap(
        RCManager::GetIntSetting("InterstitialShowGap", RCDefaultValues::DefaultInterstitialShowGap()));

    Call(_services.setInterstitialParameters, "setInterstitialParameters", std::move(interstitialGaps));
    Call(_services.setRewardedVideoParameters, "setRewardedVideoParameters", std::move(rewardedGaps));
    Call(_services.setMopubStatus, "setMopubStatus",
         RCManager::GetBoolSetting("IsMopubEnabled", RCDefaultValues::IsMopubEnabled()));

    if (!isStartupApply) {
        // If the session began with stored ID A and then adopted B, this reports A and B; if the
        // answer came too late to be adopted, both are A.
        Call(_services.sendAnalyticsEvent, "sendAnalyticsEvent", std::string("ConfigTag"),
             ServicesBridge::Parameters{{"InCacheConfig", RCManager::InCacheConfigId()},
                                        {"AppliedConfig", RCManager::UsingConfigId()}});
        // An unwired hook and a hook that returns nothing end the same way: there is no token, so
        // only the warning below is logged.
        const std::optional<std::string> token =
            _services.remoteConfigToken ? _services.remoteConfigToken() : std::nullopt;
        if (token) {
            std::string version;
            if (_services.applicationVersion)
                version = _services.applicationVersion();
            else
                engine::Log::Info(
                    "RCClientSetup - services hook applicationVersion is not wired; sent empty");
            Call(_services.sendAppTrackingEvent, "sendAppTrackingEvent", *token,
                 ServicesBridge::Parameters{{"CT", RCManager::UsingConfigId()}, {"AV", version}});
        } else {
            engine::Log::Warning(
                "RCClientSetup - no attribution settings (ConveyoUtilityManager) yet; the variant event is "
                "not sent");
        }
    }

    Call(_services.restartAds, "restartAds");
}

}  // namespace tidepool::remote_config

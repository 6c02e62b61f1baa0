/*
 * Reads the service configuration from JSON files into plain structs. Load starts from
 * default-built values and passes each struct with its file to LoadInto, which calls that type's
 * FromJson and replaces the struct only if this succeeds. The FromJson functions share small
 * helpers for credentials and ad unit lists, so a field is treated alike in each asset.
 */
#include "services/ServiceAssets.h"

#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/log/Log.h"

namespace tidepool::services {
namespace {

// A credential field: a literal string or {"env": "VARIABLE"}; absent means empty.
std::string SecretText(const engine::JsonField& json, std::string_view key) {
    // A JSON null counts as absent, so both give an empty string.
    const auto field = json.Optional(key);
    if (!field || field->IsNull()) return {};
    // The variable is read while the asset loads, so changing it afterwards does not alter a
    // configuration already loaded.
    if (field->IsObject()) return sdk::Secret::FromEnvironment((*field)["env"].AsString()).Reveal();
    return field->AsString();
}

// For fields whose struct member is a Secret; identifiers held as plain strings use SecretText
// directly.
sdk::Secret SecretField(const engine::JsonField& json, std::string_view key) {
    return sdk::Secret(SecretText(json, key));
}

// Keeps the order of the JSON list. An absent list gives no units, and an entry without a name
// gets an empty one.
std::vector<AdInfo> AdUnits(const engine::JsonField& json, std::string_view key) {
    std::vector<AdInfo> units;
    if (const auto list = json.Optional(key))
        for (const auto& item : list->Items())
            units.push_back({item.GetString("name", ""), item["id"].AsString()});
    return units;
}

// Works for any type with a static FromJson that returns a value assignable to the target.
template <class T>
void LoadInto(T& target, const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        engine::Log::Error("Conveyo -> missing service asset " + file.string() + "; built-in values used");
        return;
    }
    try {
        // FromJson builds a complete value before the assignment, so an AssetError leaves the
        // target with its built-in values, never half filled.
        target = T::FromJson(engine::LoadJsonFile(file));
    } catch (const engine::AssetError& error) {
        engine::Log::Error(std::string("Conveyo -> ") + error.what() + "; built-in values used");
    }
}

}  // namespace

MoPubAdManagerConfig MoPubAdManagerConfig::FromJson(const engine::JsonField& json) {
    // The values are matched to the struct by position. All four lists have the same type, so a
    // swapped pair would still compile and send one kind's units to another.
    return {AdUnits(json, "InterstitialAdUnits"), AdUnits(json, "RewardedAdUnits"),
            AdUnits(json, "RichMediaAdUnits"), AdUnits(json, "BannerAdUnits")};
}

AdditionalNetworkConfig AdditionalNetworkConfig::FromJson(const engine::JsonField& json) {
    // Positional as well: the seven values share one type, so their order must follow the struct's
    // fields.
    return {SecretField(json, "AdMobAppIdAndroid"), SecretField(json, "AdMobAppIdIOS"),
            SecretField(json, "SmaatoPublisherId"), SecretField(json, "FyberAppIdAndroid"),
            SecretField(json, "FyberAppIdIOS"),     SecretField(json, "TikTokAppKeyAndroid"),
            SecretField(json, "TikTokAppKeyIOS")};
}

AppTrackingManagerConfig AppTrackingManagerConfig::FromJson(const engine::JsonField& json) {
    // Only the app token is wrapped as a Secret; the event ids stay plain strings, again in field
    // order.
    return {SecretField(json, "appToken"),
            SecretText(json, "interstitialEventId"),
            SecretText(json, "interstitialOppEventId"),
            SecretText(json, "rewardedEventId"),
            SecretText(json, "rewardedOppEventId"),
            SecretText(json, "ucsId")};
}

CV_AppTrackingConfig CV_AppTrackingConfig::FromJson(const engine::JsonField& json) {
    CV_AppTrackingConfig config;
    config.AdGoal1ID = SecretText(json, "AdGoal1ID");
    config.AdGoal2ID = SecretText(json, "AdGoal2ID");
    config.AdGoal3ID = SecretText(json, "AdGoal3ID");
    config.RemoteConfigToken = SecretText(json, "RemoteConfigToken");
    // The field's own initial value serves as the fallback, so the default is defined in one
    // place, the struct.
    config.InterstitialPoint = json.GetInt("InterstitialPoint", config.InterstitialPoint);
    config.RewardedPoint = json.GetInt("RewardedPoint", config.RewardedPoint);
    // Without this key the built-in thresholds stay; a list that is present replaces them as a
    // whole.
    if (const auto thresholds = json.Optional("GoalThresholdArray"))
        config.GoalThresholdArray = thresholds->AsIntList();
    return config;
}

RatingSystemConfig RatingSystemConfig::FromJson(const engine::JsonField& json) {
    return {json.GetString("appleAppID", "")};
}

CrossPromotionConfig CrossPromotionConfig::FromJson(const engine::JsonField& json) {
    return {SecretField(json, "API_KEY"), SecretField(json, "API_SECRET"), json.GetInt("BUILD", 0)};
}

std::filesystem::path ServiceAssets::DefaultFolder() {
    return engine::Assets::Path("services");
}

ServiceAssets ServiceAssets::Load(const std::filesystem::path& folder) {
    ServiceAssets assets;
    // Each file is loaded on its own, so a failure in one does not stop the rest. Both platforms'
    // ad units are read here whatever the device.
    LoadInto(assets.AndroidMoPubAdManagerConfig, folder / "mopub_android.json");
    LoadInto(assets.IOSMoPubAdManagerConfig, folder / "mopub_ios.json");
    LoadInto(assets.AdditionalNetworkConfig, folder / "additional_networks.json");
    LoadInto(assets.AppTrackingManagerConfig, folder / "app_tracking.json");
    LoadInto(assets.RatingSystemConfig, folder / "rating.json");
    LoadInto(assets.CrossPromotionConfig, folder / "cross_promotion.json");
    LoadInto(assets.CV_AppTrackingConfig, folder / "cv_app_tracking.json");
    return assets;
}

}  // namespace tidepool::services

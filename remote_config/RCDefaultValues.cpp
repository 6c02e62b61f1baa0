/*
 * Keeps one lazily loaded set of fallback ad settings. Instance builds it from the asset through
 * LoadData, which checks the gap lists with ReadGaps and turns a fault into the built-in values,
 * so callers get a full set either way. ResetInstance drops it, and with it a show gap set from
 * remote.
 */
#include "remote_config/RCDefaultValues.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/log/Log.h"
#include "game/core/GameConfig.h"

namespace tidepool::remote_config {
namespace {

std::unique_ptr<RCDefaultValues>& Loaded() {
    static std::unique_ptr<RCDefaultValues> instance;
    return instance;
}

// A gap list the ad layer can step through: at least one entry, none negative.
std::vector<int> ReadGaps(const engine::JsonField& field) {
    std::vector<int> gaps = field.AsIntList();
    if (gaps.empty()) field.Fail("expected at least one gap");
    if (std::any_of(gaps.begin(), gaps.end(), [](int gap) { return gap < 0; }))
        field.Fail("gaps cannot be negative");
    return gaps;
}

}  // namespace

RCDefaultValues& RCDefaultValues::Instance() {
    auto& instance = Loaded();
    // The constructor is private, so std::make_unique could not reach it; new works inside this
    // member.
    if (!instance) instance.reset(new RCDefaultValues(LoadData(engine::Assets::Path(kAssetPath))));
    return *instance;
}

// References obtained from Instance or the gap getters dangle after this.
void RCDefaultValues::ResetInstance() {
    Loaded().reset();
}

float RCDefaultValues::AdShowDelay() {
    return core::GameConfig::AdShowWithADelayAmount();
}

RCDefaultValues::Data RCDefaultValues::LoadData(const std::filesystem::path& asset) {
    try {
        const engine::JsonField root = engine::LoadJsonFile(asset);
        Data data;
        data.InterstitalRequestGaps = ReadGaps(root["InterstitalRequestGaps"]);
        data.RewardedRequestGaps = ReadGaps(root["RewardedRequestGaps"]);
        data.InterstitialShowGap = root["InterstitialShowGap"].AsInt();
        data.IsMopubEnabled = root["IsMopubEnabled"].AsBool();
        return data;
    } catch (const std::exception& e) {
        // One bad field discards the whole asset: a fault in IsMopubEnabled also gives up the gap
        // lists already read into data.
        engine::Log::Error(std::string("RCDefaultValues - ") + e.what() + "; using the built-in values");
        return Data{};
    }
}

}  // namespace tidepool::remote_config

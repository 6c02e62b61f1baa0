#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace tidepool::remote_config {

// The built-in ad settings that stand in for missing remote values, and the interstitial show gap in force,
// which the ad pacing reads every frame. Loaded on first use from the data asset
// assets/remote_config/RCDefaultValues.json (its fields are those of Data, spelled the same). An asset that
// is missing or does not hold valid values is logged and the built-in values below are used instead.
class RCDefaultValues {
public:
    static constexpr std::string_view kAssetPath = "remote_config/RCDefaultValues.json";

    struct Data {
        std::vector<int> InterstitalRequestGaps = {3, 1, 15, 30};  // seconds between interstitial loads
        std::vector<int> RewardedRequestGaps = {3, 1, 20, 30};     // seconds between rewarded-video loads
        int InterstitialShowGap = 15;                              // seconds between two interstitials
        bool IsMopubEnabled = true;                                // the ad network may be used

        bool operator==(const Data&) const = default;
    };

    // The one instance, loaded on first use.
    static RCDefaultValues& Instance();
    // Forgets the instance (the next use loads the asset again). The remote-config manager calls it when it
    // is destroyed, so every test world starts from the asset.
    static void ResetInstance();

    static const std::vector<int>& InterstitialRequestGaps() {
        return Instance()._data.InterstitalRequestGaps;
    }
    static const std::vector<int>& RewardedRequestGaps() { return Instance()._data.RewardedRequestGaps; }
    static bool IsMopubEnabled() { return Instance()._data.IsMopubEnabled; }
    // The gap in force: the asset's value until a remote value is applied. Writing changes only the loaded
    // instance, never the asset.
    static int InterstitialShowGap() { return Instance()._showGap; }
    static void SetInterstitialShowGap(int seconds) { Instance()._showGap = seconds; }
    // The asset's own show gap: what a configuration without the remote key falls back to.
    static int DefaultInterstitialShowGap() { return Instance()._data.InterstitialShowGap; }
    // The remote ad show delay in force (held in GameConfig), here so the ad layer finds every ad setting in
    // one place. Nothing in the pacing uses it.
    static float AdShowDelay();

    const Data& GetData() const { return _data; }

    // Reads an asset; on any fault logs it (naming the file and the field) and returns the built-in values.
    static Data LoadData(const std::filesystem::path& asset);

private:
    explicit RCDefaultValues(Data data) : _data(std::move(data)), _showGap(_data.InterstitialShowGap) {}

    Data _data;
    int _showGap;
};

}  // namespace tidepool::remote_config

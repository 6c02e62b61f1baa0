/*
 * Checks the fallback ad settings read from a JSON asset: a complete, well-formed asset is taken
 * as it is, while the broken ones tried here yield the built-in values as a whole. LoadData is
 * tested on files directly, whereas the getters work on a shared static instance that
 * ResetInstance makes load again. A test that changes the instance has to reset it, or later tests
 * would see the change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "remote_config/RCDefaultValues.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::remote_config {
namespace {

using Data = RCDefaultValues::Data;

TEST(RCDefaultValues, TheShippedAssetHoldsTheBuiltInValues) {
    engine::LogCapture log;
    EXPECT_EQ(RCDefaultValues::LoadData(engine::Assets::Path(RCDefaultValues::kAssetPath)), Data{});
    // An empty log proves that the match comes from the asset itself and not from the fallback,
    // which logs an error.
    EXPECT_EQ(log.Lines().size(), 0u);

    RCDefaultValues::ResetInstance();
    EXPECT_EQ(RCDefaultValues::InterstitialRequestGaps(), (std::vector<int>{3, 1, 15, 30}));
    EXPECT_EQ(RCDefaultValues::RewardedRequestGaps(), (std::vector<int>{3, 1, 20, 30}));
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 15);
    EXPECT_TRUE(RCDefaultValues::IsMopubEnabled());

    // Writing the gap changes the loaded instance only; the asset's own value stays the fallback.
    RCDefaultValues::SetInterstitialShowGap(40);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 40);
    EXPECT_EQ(RCDefaultValues::DefaultInterstitialShowGap(), 15);
    RCDefaultValues::ResetInstance();
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 15);
}

TEST(RCDefaultValues, AnAssetWithOtherValuesIsReadAndABadOneFallsBackToTheBuiltIns) {
    engine::test::TempFolder folder;
    const auto asset = folder.Path() / "RCDefaultValues.json";
    auto load = [&](const std::string& text) {
        // Opening the file truncates it, and the temporary stream closes at the end of the
        // statement, so LoadData reads the new text and nothing else.
        std::ofstream(asset) << text;
        return RCDefaultValues::LoadData(asset);
    };
    // The asset key is InterstitalRequestGaps in exactly this spelling, while the remote setting
    // is InterstitialRequestGaps. Respelling it in the asset alone would send the loader to the
    // built-in values.
    const Data other = load(R"({"InterstitalRequestGaps": [2], "RewardedRequestGaps": [4, 5],
                                 "InterstitialShowGap": 25, "IsMopubEnabled": false})");
    EXPECT_EQ(other, (Data{{2}, {4, 5}, 25, false}));

    const struct {
        const char* text;
        const char* named;
    } bad[] = {
        {"{", "RCDefaultValues.json"},
        {R"({"RewardedRequestGaps": [1], "InterstitialShowGap": 1, "IsMopubEnabled": true})",
         "InterstitalRequestGaps"},
        {R"({"InterstitalRequestGaps": [], "RewardedRequestGaps": [1], "InterstitialShowGap": 1, "IsMopubEnabled": true})",
         "at least one gap"},
        {R"({"InterstitalRequestGaps": [1, -2], "RewardedRequestGaps": [1], "InterstitialShowGap": 1, "IsMopubEnabled": true})",
         "negative"},
        {R"({"InterstitalRequestGaps": [1], "RewardedRequestGaps": [1], "InterstitialShowGap": "15", "IsMopubEnabled": true})",
         "InterstitialShowGap"},
        {R"({"InterstitalRequestGaps": [1], "RewardedRequestGaps": [1.5], "InterstitialShowGap": 1, "IsMopubEnabled": true})",
         "RewardedRequestGaps"},
    };
    for (const auto& c : bad) {
        engine::LogCapture log;
        // One bad field discards the good ones too: the cases with a show gap of 1 still end at
        // the built-in 15.
        EXPECT_EQ(load(c.text), Data{}) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.named)) << c.text;
        EXPECT_TRUE(log.Contains("using the built-in values")) << c.text;
    }
    engine::LogCapture log;
    EXPECT_EQ(RCDefaultValues::LoadData(folder.Path() / "missing.json"), Data{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing.json"));
}

}  // namespace
}  // namespace tidepool::remote_config

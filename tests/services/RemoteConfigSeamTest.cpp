/*
 * Runs the facade beside a real RemoteConfigClient and RCManager and follows the settings from a
 * JSON answer file to the places where they take effect. The transport delivers the answer after a
 * simulated second; from there it must reach the default values, the ad layer, an analytics event
 * and an attribution event. The SDK side is read back from journal files in a temporary folder.
 * The world lives in an inner block, so the state left after its end can be checked too.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/MainThreadDispatcher.h"
#include "remote_config/RCDefaultValues.h"
#include "remote_config/RCManager.h"
#include "remote_config/UserAttributes.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "services/CV_AdUtility.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;

// The facade with the real remote-configuration package beside it, answering from a file.
TEST(RemoteConfigSeam, RemoteSettingsReachTheAdLayerAnalyticsAndAttribution) {
    // Declared outside the inner block so that the folder outlasts the world, whose objects keep
    // their files in it.
    sdk::testing::TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto answer = folder.Path() / "answer.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the transport reads it. The show gap is a number here, while the request gaps are a
    // string.
    std::ofstream(answer) << nlohmann::json{
        {"assignmentId", "group-b"},
        {"settings",
         {{"ConfigID", "B"},
          {"InterstitialShowGap", 0},
          {"InterstitialRequestGaps", "4"},
          {"IsMopubEnabled",
           true}}}}.dump();
    engine::MemorySettingsStore store;
    {
        engine::World world;
        ConveyoOptions options;
        options.assets = testing::TestAssets();
        options.sdk.dataFolder = data;
        options.sdk.applicationVersion = "2.3.4";
        // Equal bounds fix each ad latency at 0.5 s and a fill rate of 1 rules out empty answers,
        // so the result does not depend on chance.
        options.sdk.ads.minLatencySeconds = options.sdk.ads.maxLatencySeconds = 0.5;
        options.sdk.ads.fillRate = 1.0;
        options.sdk.consent.gdprApplicable = false;
        options.utcClock = std::make_shared<WorldUtcClock>(world.Time(), testing::Utc(2025, 1, 31));
        auto& facade =
            world.MainScene().CreateGameObject("Conveyo").AddComponent<Conveyo>(store, std::move(options));
        auto client = std::make_unique<sdk::RemoteConfigClient>(
            std::make_unique<sdk::JsonFileTransport>(world.System<engine::MainThreadDispatcher>(), answer,
                                                     sdk::JsonFileTransport::Simulation{.delaySeconds = 1.0}),
            data);
        world.MainScene()
            .CreateGameObject("RCManager")
            .AddComponent<remote_config::RCManager>(std::move(client), store);
        world.MainScene().CreateGameObject("Pacing").AddComponent<ConveyoUtilityManager>(
            testing::TestAssets().CV_AppTrackingConfig);
        // No frame has run yet, so the facade, the manager and the pacing object are all in place
        // before the clock moves.
        facade.InitializeRemoteConfig(remote_config::UserAttributes{});
        ASSERT_NE(facade.RemoteConfig(), nullptr);

        world.RunFor(3.0);
        // The start-up fetch and the first session's fetch.
        size_t requests = 0;
        // A line without an "event" member yields an empty string and adds 0; a matching line adds
        // 1.
        for (const auto& line : JournalLines(data / "sdk" / "remote_config.jsonl"))
            requests += line.value("event", "") == "request";
        EXPECT_EQ(requests, 2u);
        EXPECT_EQ(remote_config::RCDefaultValues::InterstitialShowGap(), 0);
        EXPECT_TRUE(ConveyoUtilityManager::Instance()->CanShowInterstitial());

        // The expectations sit inside a loop and would pass if no line matched, so the flag proves
        // that the event was written at all.
        bool tagged = false;
        for (const auto& line : JournalLines(data / "sdk" / "firebase_analytics.jsonl", "LogEvent")) {
            if (line["name"] != "ConfigTag") continue;
            tagged = true;
            EXPECT_EQ(line["parameters"][0]["name"], "InCacheConfig");
            EXPECT_EQ(line["parameters"][0]["value"], "FirstTime");
            EXPECT_EQ(line["parameters"][1]["value"], "B");
        }
        EXPECT_TRUE(tagged);
        bool variantReported = false;
        for (const auto& line : JournalLines(data / "sdk" / "attribution.jsonl", "TrackEvent")) {
            // Tokens stand in the journal in redacted form, so the expected one is redacted the
            // same way before the comparison. CT must carry the ConfigID of the answer and AV the
            // applicationVersion set above.
            if (line["eventToken"] != sdk::Secret::Redact("tok-rc")) continue;
            variantReported = true;
            EXPECT_EQ(line["callbackParameters"]["CT"], "B");
            EXPECT_EQ(line["callbackParameters"]["AV"], "2.3.4");
        }
        EXPECT_TRUE(variantReported);

        // The remote switch turned the network on, and with no show gap the loaded interstitial shows.
        ASSERT_TRUE(CV_AdUtility::IsInterstitialReady());
        EXPECT_TRUE(CV_AdUtility::ShowInterstitialAd(""));
        EXPECT_EQ(JournalLines(data / "sdk" / "ads.jsonl", "ShowInterstitialAd").size(), 1u);
    }
    // The block has ended and taken the world and its RCManager with it, so the static accessor
    // must not keep a pointer to the old configuration.
    EXPECT_EQ(remote_config::RCManager::CurrentConfig(), nullptr);  // the package's statics went with it
}

}  // namespace
}  // namespace tidepool::services

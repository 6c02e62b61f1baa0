/*
 * Presses the buttons of the simulated ad's screen through the engine's own input and checks what
 * the SDK reports and what stays in the world. The fixture brings the SDK to the point where an
 * interstitial and a rewarded video are both loaded, so a test can begin by showing one. Taps go
 * through the event system, which makes the ad canvas compete with the game's UI as it would in
 * play.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/LocalAdMediationSdk.h"
#include "sdk/ads/SimulatedAdScreen.h"
#include "sdk/consent/LocalConsentDialog.h"

namespace tidepool::sdk {
namespace {

// The close button's middle on the default 540x960 screen: 96 px square, 24 px in from the top right corner.
constexpr engine::Vector2 kClose{540 - 24 - 48, 960 - 24 - 48};

class AdScreenTest : public ::testing::Test {
protected:
    // Loads are certain and take 0.5 s, so the two 1 s runs cover initialisation and then both
    // requests. The reward is certain as well, so a missing reward in a test comes from how the ad
    // was closed.
    AdScreenTest() {
        environment.ads.fillRate = 1.0;
        environment.ads.minLatencySeconds = environment.ads.maxLatencySeconds = 0.5;
        environment.ads.rewardProbability = 1.0;
        consent = std::make_unique<LocalConsentDialog>(world, environment);
        sdk = std::make_unique<LocalAdMediationSdk>(world, environment, *consent);
        sdk->InitializeSdk({"int-1", AdSdkLogLevel::None, true, {}});
        sdk->LoadInterstitialPluginsForAdUnits({"int-1"});
        sdk->LoadRewardedVideoPluginsForAdUnits({"rew-1"});
        world.RunFor(1.0);
        sdk->RequestInterstitialAd("int-1", "", "");
        sdk->RequestRewardedVideo("rew-1", {}, "", "", 99999, 99999, "");
        world.RunFor(1.0);
    }

    // Press and release at the same place form one click. The frames afterwards let its effects,
    // such as the removal of the screen, happen before the test looks.
    void Click(engine::Vector2 at) {
        auto& input = world.System<engine::EventSystem>();
        input.PointerDown(0, at);
        input.PointerUp(0, at);
        world.RunFrames(2);
    }

    // Declared first so that it outlives the consent dialog and the SDK, which were built on it.
    engine::World world;
    SdkEnvironment environment;
    std::unique_ptr<LocalConsentDialog> consent;
    std::unique_ptr<LocalAdMediationSdk> sdk;
};

TEST_F(AdScreenTest, AShownAdCoversTheGameUntilItsCloseButtonIsPressed) {
    // The game's own full-screen button, under the ad.
    engine::GameObject& gameCanvas = world.MainScene().CreateGameObject("GameCanvas");
    engine::RectTransform::Of(gameCanvas);
    gameCanvas.AddComponent<engine::Canvas>();
    engine::GameObject& gameButton = world.MainScene().CreateGameObject("Play", &gameCanvas.transform());
    // Anchors from corner to corner with no size delta stretch the button over the whole canvas,
    // so a tap that got past the ad anywhere would be counted.
    engine::RectTransform::Of(gameButton).SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(gameButton).SetSizeDelta({0, 0});
    gameButton.AddComponent<engine::Image>();
    int gameTaps = 0;
    auto play = gameButton.AddComponent<engine::Button>().onClick.Subscribe([&] { ++gameTaps; });

    std::vector<std::string> heard;
    auto clicked =
        sdk->OnInterstitialClickedEvent.Subscribe([&](std::string) { heard.push_back("clicked"); });
    auto dismissed =
        sdk->OnInterstitialDismissedEvent.Subscribe([&](std::string) { heard.push_back("dismissed"); });
    sdk->ShowInterstitialAd("int-1");
    world.Frame();
    engine::GameObject* screen = world.Find("SimulatedAdScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->SortingOrder(), SimulatedAdScreen::kSortingOrder);
    EXPECT_TRUE(SimulatedAdScreen::OnScreen());
    Click({100, 100});  // a tap on the ad is a click on it, and never reaches the game; the ad stays
    EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
    EXPECT_EQ(gameTaps, 0);
    Click(kClose);
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "dismissed"}));
    EXPECT_EQ(world.Find("SimulatedAdScreen"), nullptr);
    EXPECT_FALSE(SimulatedAdScreen::OnScreen());
    // Runs through the time at which the ad would have ended by itself, to show that no second
    // dismissal follows.
    world.RunFor(environment.ads.adDisplaySeconds);  // the player's own close finds nothing left to close
    EXPECT_EQ(heard.size(), 2u);
    // The same point as the earlier tap on the ad, now reaching the button underneath.
    Click({100, 100});
    EXPECT_EQ(gameTaps, 1);  // the game has its screen back
}

TEST_F(AdScreenTest, ARewardedVideoClosedByTheButtonBeforeItEndsGivesNoReward) {
    int rewards = 0, closes = 0;
    auto reward = sdk->OnRewardedVideoReceivedRewardEvent.Subscribe(
        [&](std::string, std::string, float) { ++rewards; });
    auto closed = sdk->OnRewardedVideoClosedEvent.Subscribe([&](std::string) { ++closes; });
    sdk->ShowRewardedVideo("rew-1", "");
    // Closes the video partway, so the display time must be longer than this second.
    world.RunFor(1.0);
    Click(kClose);
    // Passes the video's natural end, where a reward or a second close would show up if the button
    // had not ended the show.
    world.RunFor(environment.ads.adDisplaySeconds);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(AdScreenTest, WithoutTheScreenOrWithTheSdkGoneNothingStaysUp) {
    // Changed after the SDK was built and still expected to take effect, so the SDK has to consult
    // this environment when an ad is shown and not a copy made at construction.
    environment.ads.showScreen = false;
    sdk->ShowInterstitialAd("int-1");
    world.Frame();
    EXPECT_EQ(world.Find("SimulatedAdScreen"), nullptr);

    environment.ads.showScreen = true;
    sdk->ShowRewardedVideo("rew-1", "");
    world.Frame();
    ASSERT_NE(world.Find("SimulatedAdScreen"), nullptr);
    sdk.reset();  // the game shut its services down with an ad up
    // The screen belongs to the world, which outlives the SDK, so the close button has to work
    // without the object that opened the ad.
    Click(kClose);
    EXPECT_EQ(world.Find("SimulatedAdScreen"), nullptr);
}

}  // namespace
}  // namespace tidepool::sdk

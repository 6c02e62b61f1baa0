/*
 * Calls the facade's social platform, sharing and rating services in a ServicesWorld and reads
 * from the journal files what reached the SDK side. Sign-ins, leaderboards and scores are answered
 * later, so those tests run the clock before they look; shares and store links are in the journal
 * once the call returns. Each test builds its own worlds, and state that has to last from one run
 * to the next travels through the settings store.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "sdk/common/Base64.h"
#include "sdk/common/Png.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

TEST(SocialPlatform, AFirstStartStaysSignedOutAndASignedInPauseSignsInSilentlyNextTime) {
    // The first world destroys its own store at the end of the block, so the flag is copied out
    // here first.
    engine::MemorySettingsStore carried;
    {
        ServicesWorld game;
        game.world.RunFor(1.0);
        // With no stored flag, the start must not ask for a sign-in by itself.
        EXPECT_TRUE(JournalLines(game.Journal("game_service"), "Authenticate").empty());
        bool signedIn = false;
        Conveyo::SocialPlatform().Authenticate([&](bool ok) { signedIn = ok; });
        game.world.RunFor(1.0);
        ASSERT_TRUE(signedIn);
        // Going to the background is the step after which the signed-in flag is expected in the
        // store.
        game.Background(5.0);
        carried.SetInt("SocialPlatformLoggedin", game.store.GetInt("SocialPlatformLoggedin"));
    }
    EXPECT_EQ(carried.GetInt("SocialPlatformLoggedin"), 1);
    // The value 1 is what the first run was just shown to leave. It is written before the facade
    // is created, so the start-up already sees it.
    ServicesWorld next({.store = [&](engine::SettingsStore& s) { s.SetInt("SocialPlatformLoggedin", 1); }});
    int callbacks = 0;
    // Subscribed before the first frame, so the sign-in made during start-up cannot be missed.
    auto subscription = Conveyo::SocialPlatform().AuthenticateCallback.Subscribe([&](bool) { ++callbacks; });
    next.world.RunFor(1.0);
    EXPECT_TRUE(Conveyo::SocialPlatform().IsAuthenticated());
    // The start step asks twice (once in Initialize, once for the stored flag); one sign-in serves both.
    EXPECT_EQ(JournalLines(next.Journal("game_service"), "Authenticate").size(), 1u);
    EXPECT_EQ(callbacks, 1);
}

TEST(SocialPlatform, TheLeaderboardAskedForWhileSignedOutOpensAfterTheSignIn) {
    ServicesWorld game;
    game.world.Frame();
    std::vector<bool> heard;
    auto subscription =
        Conveyo::SocialPlatform().AuthenticateCallback.Subscribe([&](bool ok) { heard.push_back(ok); });
    Conveyo::SocialPlatform().ReportScore(50, "board");  // signed out: ignored
    // Nothing can be shown yet: this call starts the sign-in, and the leaderboard opens once that
    // has succeeded, within the second that runs next.
    Conveyo::SocialPlatform().ShowLeaderboards();
    game.world.RunFor(1.0);
    EXPECT_EQ(heard, std::vector<bool>{true});
    const auto shown = JournalLines(game.Journal("game_service"), "ShowLeaderboardUI");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]["shown"].get<bool>());
    // The score of 50 was dropped, not queued: even after the sign-in no report has been made.
    EXPECT_TRUE(JournalLines(game.Journal("game_service"), "ReportScore").empty());

    std::vector<std::pair<long long, std::string>> reported;
    auto scores = Conveyo::SocialPlatform().ReportScoreCalback.Subscribe(
        [&](long long score, std::string board, bool sent) {
            // Failed reports are left out, so the count of 1 below also proves that the score was
            // sent.
            if (sent) reported.emplace_back(score, std::move(board));
        });
    Conveyo::SocialPlatform().ReportScore(70, "board");
    game.world.RunFor(0.5);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, 70);
    EXPECT_EQ(reported[0].second, "board");
}

TEST(ShareMedia, EachShareTypeCallsThePluginWithItsPackageAndActivity) {
    ServicesWorld game;
    engine::RenderTexture picture(2, 1);
    // Two pixels of four values each make the 8 numbers.
    picture.Pixels() = {255, 0, 0, 255, 0, 255, 0, 255};
    Conveyo::ShareMedia().ShareOnTwitter("Share", "I won!", nullptr, TwitterShareType::DM);
    Conveyo::ShareMedia().ShareOnInstagram("Share", "I won!", &picture, InstagramShareType::CHOOSER);
    Conveyo::ShareMedia().ShareOnFacebook("Share", "I won!", nullptr, FacebookShareType::STORY);
    Conveyo::ShareMedia().NativeShare("Share", "I won!", nullptr);
    engine::RenderTexture undrawn(4, 4);  // no renderer filled it
    Conveyo::ShareMedia().NativeShare("Share", "plain", &undrawn);

    const auto shares = JournalLines(game.Journal("share"), "CallStatic");
    // The entries stand in call order, so the index is the number of the share above, counted from
    // 0. The size is asserted first because the lines below index up to 4.
    ASSERT_EQ(shares.size(), 5u);
    EXPECT_EQ(shares[0]["method"], "ShareWithoutChooser");
    EXPECT_EQ(shares[0]["picture"], "");
    EXPECT_EQ(shares[0]["targetPackage"], "com.twitter.android");
    EXPECT_EQ(shares[0]["targetActivity"], "com.twitter.app.dm.DMActivity");
    EXPECT_EQ(shares[1]["method"], "ShareWithChooser");
    EXPECT_EQ(shares[1]["targetPackage"], "com.instagram.android");
    // Only this part of the picture's name is checked; a share without a picture has an empty
    // string here.
    EXPECT_NE(shares[1]["picture"].get<std::string>().find("share_"), std::string::npos);
    EXPECT_EQ(shares[2]["targetActivity"],
              "com.facebook.inspiration.shortcut.InspirationCameraExternalShareActivityTestA");
    EXPECT_EQ(shares[3]["method"], "NativeShare");
    // A native share names no target, and the member is left out altogether, not written as empty.
    EXPECT_FALSE(shares[3].contains("targetPackage"));
    // The texture that was never drawn is shared like a null one: the text goes out with no
    // picture.
    EXPECT_EQ(shares[4]["picture"], "");
}

TEST(ShareMedia, OffAndroidEveryShareDoesNothing) {
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.platform = "Linux"; }});
    Conveyo::ShareMedia().NativeShare("Share", "I won!", nullptr);
    // No event name is given, so a line of whatever kind in the share journal would fail this.
    EXPECT_TRUE(JournalLines(game.Journal("share")).empty());
}

// Each case has its own block, so one world is gone before the next facade is created behind the
// static Conveyo::Rating().
TEST(Rating, OpensTheStorePageOfTheGameWithTheReviewParameterAndRefusesAMalformedIdentifier) {
    {
        ServicesWorld game;
        Conveyo::Rating().Rate();
        const auto opened = JournalLines(game.Journal("store"), "OpenURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["url"], "market://details?id=com.jovialux.tidepool&reviewId=0");
        EXPECT_TRUE(opened[0]["opened"].get<bool>());
    }
    {
        engine::LogCapture log;
        // Put into the link as it is, this identifier would give "details?id=com.x&id=evil", with
        // a second id parameter. The page must stay closed and a warning must say why.
        ServicesWorld game(
            {.options = [](ConveyoOptions& o) { o.sdk.applicationIdentifier = "com.x&id=evil"; }});
        Conveyo::Rating().OpenRatePage();
        EXPECT_TRUE(JournalLines(game.Journal("store")).empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a package name"));
    }
    {
        // The development service opens the same store page but leaves out the reviewId parameter.
        ServicesWorld game({.options = [](ConveyoOptions& o) { o.developmentServices = true; }});
        Conveyo::Rating().Rate();
        EXPECT_EQ(JournalLines(game.Journal("store"), "OpenURL").at(0)["url"],
                  "market://details?id=com.jovialux.tidepool");
    }
}

}  // namespace
}  // namespace tidepool::services

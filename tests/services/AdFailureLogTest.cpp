/*
 * Checks that ad failures become warning lines without flooding the log. The first test feeds the
 * failure log by hand with chosen times. The others run a whole game world: they set how the ad
 * network behaves, apply the remote ad settings, let time pass, and match the captured lines with
 * the expected text or with the journals of the ad and analytics SDKs.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/log/Log.h"
#include "services/CV_AdUtility.h"
#include "services/production/AdManager.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using production::AdFailureLog;
using testing::JournalLines;
using testing::ServicesWorld;

// Counts warnings only, and the fragment may be any part of the text, so a caller can match a line
// by its start and leave out the suffix about repeats. The comparison is a bool, which adds 0 or
// 1.
int LinesWith(const engine::LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const auto& line : log.Lines())
        count += line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos;
    return count;
}

TEST(AdFailureLog, TheFirstOfAKindGoesAtOnceThenOneLineAMinuteCountsTheRest) {
    engine::LogCapture log;
    AdFailureLog failures;
    // Sixty reports at seconds 0 to 59: the first is logged and the other 59 are held back and
    // counted.
    for (int second = 0; second < 60; ++second)
        failures.Report(AdFailureLog::Outcome::LoadFailed, AdFailureLog::Format::Interstitial,
                        static_cast<float>(second), "load " + std::to_string(second));
    // Other outcomes and formats have limits of their own.
    failures.Report(AdFailureLog::Outcome::NoFill, AdFailureLog::Format::Interstitial, 5.f, "no fill");
    failures.Report(AdFailureLog::Outcome::LoadFailed, AdFailureLog::Format::Rewarded, 5.f, "rewarded");
    // One line per pair of outcome and format: the load at second 0, the no fill and the rewarded
    // failure.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "MopubAdManager - load 0");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);

    // Exactly 60 s after the line at second 0, which is enough for a new one. It carries the 59
    // held back before it; the report at 61 is held again.
    failures.Report(AdFailureLog::Outcome::LoadFailed, AdFailureLog::Format::Interstitial, 60.f, "load 60");
    failures.Report(AdFailureLog::Outcome::LoadFailed, AdFailureLog::Format::Interstitial, 61.f, "load 61");
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[3].text,
              "MopubAdManager - load 60 (59 more like it since the last such line, not logged)");
    // The count restarted with the line at 60, so only the report at 61 is mentioned here.
    failures.Report(AdFailureLog::Outcome::LoadFailed, AdFailureLog::Format::Interstitial, 500.f, "load 500");
    EXPECT_EQ(log.Lines().back().text,
              "MopubAdManager - load 500 (1 more like it since the last such line, not logged)");
}

TEST(AdFailureLog, EveryAdOutcomeThatWentWrongHasItsLine) {
    // A network setup, how long to run it, and the line it must produce exactly once.
    struct Case {
        const char* name;
        std::function<void(ConveyoOptions&)> network;
        double seconds;
        const char* line;
    } cases[] = {
        {"failing", [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0, o.sdk.ads.errorRate = 1; }, 1.2,
         "MopubAdManager - interstitial load for ad unit 'int-1' failed: \"Network adapter error: the "
         "mediated "
         "network answered with an invalid response.\"; the next request in 1 s"},
        {"never filling", [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0, o.sdk.ads.errorRate = 0; }, 1.2,
         "MopubAdManager - rewarded video load for ad unit 'rew-1' found no ad to show: \"No ads found.\"; "
         "the "
         "next request in 1 s"},
        {"banner failing", [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0, o.sdk.ads.errorRate = 1; }, 1.2,
         "MopubAdManager - banner load for ad unit 'ban-1' failed: \"Network adapter error: the mediated "
         "network answered with an invalid response.\"; no retry is scheduled"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // A new world and a new capture for each case, so lines and retry state do not carry over.
        ServicesWorld game({.options = c.network});
        game.ApplyRemoteAdSettings();
        // The first load goes out at about 0.5 s and its retry a second later, so 1.2 s covers the
        // first answer and ends before the retry.
        game.world.RunFor(c.seconds);
        EXPECT_EQ(LinesWith(log, c.line), 1) << c.name;
    }
}

TEST(AdFailureLog, AVideoThatFailsToPlaySaysSo) {
    engine::LogCapture log;
    // With neither a reward nor a close possible, a shown video can only end in a failure to play.
    // Loading is left as it was, so there is a video to show.
    ServicesWorld game({.options = [](ConveyoOptions& o) {
        o.sdk.ads.rewardProbability = 0;
        o.sdk.ads.closeProbability = 0;
    }});
    game.ApplyRemoteAdSettings();
    game.world.RunFor(1.5);
    ASSERT_TRUE(CV_AdUtility::HasRewardedVideo());
    CV_AdUtility::ShowRewardedAd("WheelRewarded");
    // Long enough for the show to reach its end and report.
    game.world.RunFor(40.0);
    EXPECT_EQ(LinesWith(log,
                        "MopubAdManager - rewarded video show for ad unit 'rew-1' failed: \"The video "
                        "could not be played.\""),
              1);
}

TEST(AdFailureLog, AnUnansweredLoadIsLoggedOnceItsBoundHasPassedAndStillWaits) {
    engine::LogCapture log;
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.neverAnswers = true; }});
    game.ApplyRemoteAdSettings();
    game.world.RunFor(0.8);  // the first load call, at 0.5 s
    const auto calls = JournalLines(game.Journal("ads"), "RequestInterstitialAd");
    ASSERT_EQ(calls.size(), 1u);
    // The bound counts from the load call itself, so its time is taken from the journal and not
    // assumed.
    const double askedAt = calls[0]["t"].get<double>();
    const std::string line =
        "MopubAdManager - interstitial load for ad unit 'int-1' has had no answer for 30 s";
    // RunFor takes a length of time, hence the subtraction of the current time. With a call at 0.5
    // s and the clock at 0.8 s this runs 29.6 s, to 0.1 s before the bound; the next 0.2 s crosses
    // it.
    game.world.RunFor(askedAt + production::MoPubAdManager::kUnansweredSeconds - 0.1 - game.Now());
    EXPECT_EQ(LinesWith(log, line), 0);
    game.world.RunFor(0.2);
    EXPECT_EQ(LinesWith(log, line), 1);
    EXPECT_EQ(LinesWith(log, "rewarded video load for ad unit 'rew-1' has had no answer for 30 s"), 1);
    // Only a line: the load goes on waiting, and nothing asks again.
    game.world.RunFor(120.0);
    EXPECT_EQ(static_cast<production::AdManager&>(Conveyo::Ads())
                  .Adapter()
                  .InterstitialRequestData("int-1")
                  ->requestStatus,
              AdRequestStatus::REQUESTING);
    // After two more minutes there is still one call and one line, so passing the bound neither
    // retries nor repeats the warning.
    EXPECT_EQ(JournalLines(game.Journal("ads"), "RequestInterstitialAd").size(), 1u);
    EXPECT_EQ(LinesWith(log, line), 1);
}

TEST(AdFailureLog, ANetworkThatNeverFillsLogsAtMostALineAMinuteAndCountsEveryFailure) {
    engine::LogCapture log;
    ServicesWorld game(
        {.options = [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0, o.sdk.ads.errorRate = 0; }});
    game.ApplyRemoteAdSettings();
    const double seconds = 600.0;
    game.world.RunFor(seconds);

    // The analytics journal gets an event for each failed load with no limit on repeats, so it
    // gives the true count to hold the log against.
    int failures = 0;
    for (const auto& event : JournalLines(game.Journal("gameanalytics"), "NewDesignEvent"))
        failures += event["eventId"] == "AD_INT_REQ_NO_FILL_Mopub";
    int lines = 0;
    int accounted = 0;
    // Picks the number of held-back failures out of a line; the first line has no such suffix.
    const std::regex more(R"(\((\d+) more like it)");
    for (const auto& logged : log.Lines()) {
        if (logged.text.find("interstitial load for ad unit 'int-1' found no ad") == std::string::npos)
            continue;
        ++lines;
        std::smatch match;
        // A line stands for its own failure plus those it mentions: "(1 more like it" adds 2, and
        // a line without the suffix adds 1.
        accounted += 1 + (std::regex_search(logged.text, match, more) ? std::stoi(match[1]) : 0);
    }
    // Calls at about 0.5, 1.5 and 16.5 s and then every 30 s make some 22 in ten minutes.
    ASSERT_GT(failures, 20);  // a call every 30 s
    EXPECT_GE(lines, 2);
    // One line at once and then at most one per gap: 1 + 600 / 60 = 11.
    EXPECT_LE(lines, 1 + static_cast<int>(seconds / AdFailureLog::kLineGapSeconds));
    // Every failure is in a line but those of the last minute, which wait for the next one.
    EXPECT_LE(accounted, failures);
    // With a failure every 30 s, no more than two can be waiting for the next line.
    EXPECT_LE(failures - accounted, 2);
}

}  // namespace
}  // namespace tidepool::services

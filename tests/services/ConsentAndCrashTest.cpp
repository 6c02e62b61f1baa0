/*
 * Checks how a consent decision travels from the dialog or a direct call to attribution, analytics
 * and ads, and how Firebase readiness and crash reports behave. Each test sets up a ServicesWorld
 * with options for the simulated SDKs, runs it long enough for the dialog or the Firebase check,
 * and reads the journals. Consent is also kept in the settings store, so a choice made in one
 * world can be carried to the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/Log.h"
#include "services/CV_AnalyticsUtility.h"
#include "services/production/CrashReportManager.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

auto ConsentRulesApply = [](ConveyoOptions& o) { o.sdk.consent.gdprApplicable = true; };

// Returns the ok value of each consent event in the order sent, so one comparison checks both how
// many went out and what they said.
std::vector<std::string> ConsentEvents(ServicesWorld& game) {
    std::vector<std::string> oks;
    for (const auto& line : JournalLines(game.Journal("attribution"), "TrackEvent"))
        if (line["eventToken"] == sdk::Secret::Redact("tok-ucs"))
            oks.push_back(line["callbackParameters"]["ok"]);
    return oks;
}

TEST(Consent, AFlipSendsOneAttributionConsentEventAndSwitchesTheAnalyticsFanOut) {
    ServicesWorld game({.options = ConsentRulesApply});
    game.world.RunFor(4.0);  // SDK up, dialog loaded and shown, the player agreed
    EXPECT_EQ(Conveyo::GDPR().GetCurrentConsentStatus(), Consent::Status::Consented);
    EXPECT_TRUE(ConsentEvents(game).empty());  // agreeing matches the stored default

    // Sends one event and reports whether GameAnalytics and Firebase sent it and whether Facebook
    // attached the advertiser id. The journals keep earlier lines, so each phase needs an event
    // name of its own. The flags start false, so a true needs a matching line.
    auto sendAndRead = [&game](const char* name) {
        CV_AnalyticsUtility::SendEvent(name);
        bool ga = false, firebase = false, advertiserId = false;
        for (const auto& l : JournalLines(game.Journal("gameanalytics"), "NewDesignEvent"))
            if (l["eventId"] == name) ga = l["sent"];
        for (const auto& l : JournalLines(game.Journal("firebase_analytics"), "LogEvent"))
            if (l["name"] == name) firebase = l["sent"];
        for (const auto& l : JournalLines(game.Journal("facebook"), "LogAppEvent"))
            if (l["logEvent"] == name) advertiserId = l["advertiserId"];
        return std::vector<bool>{ga, firebase, advertiserId};
    };
    EXPECT_EQ(sendAndRead("Before"), (std::vector<bool>{true, true, true}));

    Conveyo::GDPR().RevokeConsent();
    game.world.RunFrames(2);
    EXPECT_EQ(ConsentEvents(game), std::vector<std::string>{"0"});
    EXPECT_FALSE(Conveyo::GDPR().CV_GDPR_CONSENT());
    // Facebook still logs events after a refusal as far as this check goes; what it looks at there
    // is the advertiser id flag.
    EXPECT_EQ(sendAndRead("Refused"), (std::vector<bool>{false, false, false}));

    Conveyo::GDPR().RevokeConsent();  // the same decision again: nothing more goes out
    game.world.RunFrames(2);
    EXPECT_EQ(ConsentEvents(game).size(), 1u);

    Conveyo::GDPR().GrantConsent();
    game.world.RunFrames(2);
    EXPECT_EQ(ConsentEvents(game), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(sendAndRead("Granted"), (std::vector<bool>{true, true, true}));
}

TEST(Consent, APlayerWhoRefusesInTheDialogIsReportedOnceAndStartsWithoutPersonalAdsNextTime) {
    engine::MemorySettingsStore carried;
    {
        ServicesWorld game({.options = [](ConveyoOptions& o) {
            o.sdk.consent.gdprApplicable = true;
            o.sdk.consent.personAgrees = false;
        }});
        EXPECT_TRUE(Conveyo::GDPR().CV_GDPR_CONSENT());  // a fresh install reads true
        game.world.RunFor(4.0);
        EXPECT_EQ(ConsentEvents(game), std::vector<std::string>{"0"});
        // The first world and its store end with this block, so the decision is copied out. The
        // fallback of -1 would show up as neither yes nor no if the key had not been written.
        carried.SetInt("CV_GDPR_CONSENT", game.store.GetInt("CV_GDPR_CONSENT", -1));
    }
    ServicesWorld next({.store = [&carried](engine::SettingsStore& s) {
        s.SetInt("CV_GDPR_CONSENT", carried.GetInt("CV_GDPR_CONSENT"));
    }});
    // The ads SDK is initialised in the first frame, so the stored refusal must be in place before
    // it; npa is then 1.
    next.world.Frame();
    const auto init = JournalLines(next.Journal("ads"), "InitializeSdk").at(0);
    EXPECT_EQ(init["mediatedNetworks"][0]["mediationSettings"]["npa"], "1");
}

TEST(Consent, ADialogAskedForBeforeItHasLoadedIsShownOnceItLoads) {
    ServicesWorld game({.options = ConsentRulesApply});
    bool shownBeforeLoadedWasHeard = false;
    int loaded = 0, shown = 0;
    auto onLoaded = Conveyo::GDPR().OnConsentDialogLoaded.Subscribe([&] {
        ++loaded;
        // Runs inside the loaded callback to see what has happened by then. The test for an empty
        // journal comes first because back() on an empty vector is undefined.
        shownBeforeLoadedWasHeard =
            !JournalLines(game.Journal("consent"), "ShowConsentDialog").empty() &&
            JournalLines(game.Journal("consent"), "ShowConsentDialog").back()["shown"] == true;
    });
    auto onShown = Conveyo::GDPR().OnConsentDialogShown.Subscribe([&] { ++shown; });
    // No frame has run, so the dialog is not ready. The request is remembered, and the dialog is
    // shown during the load, before the loaded event is raised.
    Conveyo::GDPR().ShowConsentDialog();
    EXPECT_FALSE(Conveyo::GDPR().IsConsentDialogReady());
    game.world.RunFor(0.6);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(shownBeforeLoadedWasHeard);
    EXPECT_EQ(shown, 1);
}

TEST(Firebase, TwoServicesWaitingForTheCheckShareOneCheckAndBothLearnItsResult) {
    struct Case {
        const char* status;
        bool usable;
    } cases[] = {{"Available", true}, {"UnavailableMissing", false}};
    for (const auto& c : cases) {
        // Created before the world so that it catches a warning logged during start-up.
        engine::LogCapture log;
        ServicesWorld game(
            {.options = [&c](ConveyoOptions& o) { o.sdk.firebase.dependencyStatus = c.status; }});
        game.world.RunFor(1.0);
        // Analytics and crash reports both wait for Firebase, but a single check serves them both.
        EXPECT_EQ(game.Sdks().Firebase().ChecksStarted(), 1);
        // The cast is not checked at run time, so it relies on this world having built the
        // production crash report manager.
        EXPECT_EQ(static_cast<production::CrashReportManager&>(Conveyo::CrashReports()).IsInitialized(),
                  c.usable);
        CV_AnalyticsUtility::SendEvent("GD_Probe");
        EXPECT_EQ(JournalLines(game.Journal("firebase_analytics"), "LogEvent").size(), c.usable ? 1u : 0u)
            << c.status;
        EXPECT_EQ(
            log.Contains(
                engine::LogLevel::Warning,
                std::string("FirebaseManager -> Could not resolve all Firebase dependencies: ") + c.status),
            !c.usable);
    }
}

TEST(CrashReports, ReportsGoStraightToTheCrashReporter) {
    // The check takes 10 s and one frame is run, so the reports reach the journal while Firebase
    // is still being checked.
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.firebase.checkSeconds = 10.0; }});
    game.world.Frame();
    Conveyo::CrashReports().SetUserId("player-7");
    Conveyo::CrashReports().SetCustomKey("level", "12");
    Conveyo::CrashReports().LogException(std::runtime_error("boom"));
    const auto file = game.Journal("crashlytics");
    EXPECT_EQ(JournalLines(file, "SetUserId").at(0)["userId"], "player-7");
    EXPECT_EQ(JournalLines(file, "SetCustomKey").at(0)["value"], "12");
    const auto exception = JournalLines(file, "LogException").at(0);
    // The concrete exception type is recorded by name, next to the text from what().
    EXPECT_EQ(exception["type"], "std::runtime_error");
    EXPECT_EQ(exception["message"], "boom");
}

}  // namespace
}  // namespace tidepool::services

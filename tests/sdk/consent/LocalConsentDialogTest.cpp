/*
 * Plays the consent dialog through on a virtual clock, with the environment supplying the person's
 * answer, the delays and the failures. Loading has to finish before showing has any effect, and
 * the answer arrives some time after the dialog is shown. Each step is observed through the
 * events, and the resulting status is saved in the data folder, where a later dialog picks it up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "sdk/consent/LocalConsentDialog.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

TEST(LocalConsentDialog, ShowsOnlyWhenLoadedAndKeepsThePersonsAnswerForTheNextRun) {
    testing::TempFolder folder;
    SdkEnvironment environment;
    environment.dataFolder = folder.Path();
    environment.consent.personAgrees = false;
    {
        engine::World world;
        LocalConsentDialog dialog(world, environment);
        EXPECT_TRUE(dialog.ShouldShowConsentDialog());
        EXPECT_FALSE(dialog.CanCollectPersonalInfo());
        std::vector<std::string> heard;
        auto loaded = dialog.OnConsentDialogLoadedEvent.Subscribe([&] { heard.push_back("loaded"); });
        auto shown = dialog.OnConsentDialogShownEvent.Subscribe([&] { heard.push_back("shown"); });
        auto changed =
            dialog.OnConsentStatusChangedEvent.Subscribe([&](ConsentStatus o, ConsentStatus n, bool c) {
                // Each change is written as old>new plus a sign for the boolean argument, so a
                // refusal from the initial state reads "Unknown>Denied-".
                heard.push_back(std::string(ToString(o)) + ">" + std::string(ToString(n)) + (c ? "+" : "-"));
            });
        dialog.ShowConsentDialog();  // not loaded: nothing happens
        dialog.LoadConsentDialog();
        world.RunFor(environment.consent.dialogLoadSeconds + 0.05);
        ASSERT_TRUE(dialog.IsConsentDialogReady());
        dialog.ShowConsentDialog();
        world.RunFor(environment.consent.decisionSeconds + 0.05);
        // Comparing the whole list also proves that the early ShowConsentDialog left no "shown"
        // entry and that each event fired once.
        EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "shown", "Unknown>Denied-"}));
        EXPECT_FALSE(dialog.ShouldShowConsentDialog());

        // The status is already Denied here, so revoking leaves it as it is.
        dialog.RevokeConsent();  // no change, no notification
        dialog.GrantConsent();
        // The frames give the notification time to arrive before the last entry is checked.
        world.RunFrames(2);
        EXPECT_EQ(heard.back(), "Denied>Consented+");
    }
    engine::World nextRun;
    // Only the data folder links this dialog to the earlier one, so a Consented status here must
    // have come from disk.
    LocalConsentDialog again(nextRun, environment);
    EXPECT_EQ(again.CurrentConsentStatus(), ConsentStatus::Consented);
    EXPECT_FALSE(again.ShouldShowConsentDialog());

    // 17 matches no known status, so the saved answer is dropped and the dialog starts as Unknown
    // instead of holding an invalid enum value.
    std::ofstream(folder.Path() / "sdk" / "consent_state.json") << "{\"status\": 17}";
    LocalConsentDialog damaged(nextRun, environment);
    EXPECT_EQ(damaged.CurrentConsentStatus(), ConsentStatus::Unknown);
}

TEST(LocalConsentDialog, NotApplicableRulesAllowCollectionAndAFailedLoadIsReported) {
    engine::World world;
    SdkEnvironment environment;
    // An explicit false differs from an unset value: consent is then not needed, so collection is
    // allowed without an answer.
    environment.consent.gdprApplicable = false;
    environment.consent.dialogLoadFails = true;
    LocalConsentDialog dialog(world, environment);
    EXPECT_TRUE(dialog.CanCollectPersonalInfo());
    EXPECT_FALSE(dialog.ShouldShowConsentDialog());
    std::string failure;
    auto failed = dialog.OnConsentDialogFailedEvent.Subscribe([&](std::string e) { failure = e; });
    dialog.LoadConsentDialog();
    // One virtual second is enough for the failing load to report through the event.
    world.RunFor(1.0);
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(dialog.IsConsentDialogReady());
}

}  // namespace
}  // namespace tidepool::sdk

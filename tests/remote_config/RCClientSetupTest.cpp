/*
 * Checks how a stored remote configuration becomes game values, ad settings and hook calls.
 * ApplyAtStart stores the settings, opens a run whose fetches fail and initialises the manager, so
 * the results can be read at once without running a frame. GameConfig and RCDefaultValues are
 * static state that the manager writes, while services holds what the recording hooks were asked.
 * The last test builds RCClientSetup by hand on top of the configuration already in use, so that
 * it can leave hooks out.
 */
#include "tests/remote_config/RemoteConfigFixture.h"

#include "engine/log/Log.h"

namespace tidepool::remote_config::test {
namespace {

using core::GameConfig;
using core::LevelIDs;

// Each case is a configuration stored by an earlier session: the start-up application applies it at once.
class ApplyRules : public RemoteConfigFixture {
protected:
    // The stored file and its ID have to exist before Initialize, because they are what the
    // start-up application picks up. With failing fetches and no frame run here, nothing replaces
    // them.
    void ApplyAtStart(const nlohmann::json& settings) {
        WriteStored(settings, "S");
        NewRun({.failEveryFetch = true});
        Initialize();
    }
};

TEST_F(ApplyRules, MissingKeysLeaveTheGameAloneAndTakeTheAdDefaults) {
    // Values other than the defaults tell an absent key from one that resets its value: the wheel
    // count must stay 9, not return to 3. They survive NewRun because there is no earlier world
    // whose teardown would reset GameConfig.
    GameConfig::SetWheelTurnCount(9);
    GameConfig::SetShowRateUsAfterLevel(2);
    GameConfig::SetDescriptionStatus(true);
    GameConfig::SetAdShowDelay(4.f);
    ApplyAtStart(nlohmann::json::object());
    EXPECT_EQ(GameConfig::LevelOrder().size(), 81u);
    EXPECT_TRUE(GameConfig::CanGameShowMoneyBubble("K"));
    EXPECT_EQ(GameConfig::WheelTurnChance(), 9);
    EXPECT_EQ(GameConfig::ShowRateUsAfterLevel(), 2);
    EXPECT_EQ(GameConfig::RateUsShowInEachXCall(), 3);
    // Descriptions and the ad show delay are always applied: off and 0 without a configuration value.
    EXPECT_FALSE(GameConfig::IsDescriptionsActive());
    EXPECT_EQ(GameConfig::AdShowWithADelayAmount(), 0.f);
    EXPECT_EQ(services.interstitialGaps.back(), (std::vector<int>{3, 1, 15, 30}));
    EXPECT_EQ(services.rewardedGaps.back(), (std::vector<int>{3, 1, 20, 30}));
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 15);
    EXPECT_TRUE(services.mopubStatus.back());
    EXPECT_EQ(services.restarts, 1);
}

TEST_F(ApplyRules, EveryKeyApplied) {
    // Capturing starts before the application, since the error for the bad gap is logged while the
    // settings are applied.
    engine::LogCapture log;
    ApplyAtStart({{"LevelOrder", Quoted({"Ka", "Pe", "Ka"})},
                  {"MoneyBubbleGames", Quoted({"A"})},
                  {"KeyBubbleGames", Quoted({"B", "C"})},
                  {"TutorialHandGames", Quoted({"E"})},
                  {"WheelTurnCount", 0},
                  {"RateUsShowInEachXCall", 5},
                  {"ShowRateUsAfterLevel", 0},
                  {"GameDescriptions", true},
                  {"AdShowDelay", 1.5},
                  {"InterstitialRequestGaps", "5,x,7"},
                  {"RewardedRequestGaps", "2, 4"},
                  {"InterstitialShowGap", -1},
                  {"IsMopubEnabled", false}});
    // Ka is listed twice and stays twice: the order is neither sorted nor freed of duplicates.
    EXPECT_EQ(GameConfig::LevelOrder(), (std::vector<LevelIDs>{LevelIDs::Ka, LevelIDs::Pe, LevelIDs::Ka}));
    EXPECT_EQ(GameConfig::GamesHavingMoneyBubble(), std::vector<std::string>{"A"});
    EXPECT_EQ(GameConfig::GamesHavingKeyBubble(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(GameConfig::GamesHavingTutorialHand(), std::vector<std::string>{"E"});
    EXPECT_EQ(GameConfig::WheelTurnChance(), 0);  // 0 is a value, not "absent"
    EXPECT_EQ(GameConfig::RateUsShowInEachXCall(), 5);
    EXPECT_EQ(GameConfig::ShowRateUsAfterLevel(), 0);
    EXPECT_TRUE(GameConfig::IsDescriptionsActive());
    EXPECT_EQ(GameConfig::AdShowWithADelayAmount(), 1.5f);
    // A bad gap is 0 in its place, with the parser's error; blanks around a number are fine.
    EXPECT_EQ(services.interstitialGaps.back(), (std::vector<int>{5, 0, 7}));
    EXPECT_EQ(services.rewardedGaps.back(), (std::vector<int>{2, 4}));
    // "5,x,7" gives one error and "2, 4" gives none.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), -1);  // 0 or less switches the spacing off
    EXPECT_FALSE(services.mopubStatus.back());
}

TEST_F(ApplyRules, NegativeAndUnusableCountsLeaveTheGameValues) {
    engine::LogCapture log;
    ApplyAtStart({{"WheelTurnCount", -3},
                  {"RateUsShowInEachXCall", 0},
                  {"ShowRateUsAfterLevel", -1},
                  {"GameDescriptions", "yes"},
                  {"AdShowDelay", "soon"}});
    // A count of -3 is treated as no value, so the default 3 stays, whereas 0 was accepted in the
    // test above.
    EXPECT_EQ(GameConfig::WheelTurnChance(), 3);
    // Every 0-th call would divide by zero in the rate-us cadence: refused with a line.
    EXPECT_EQ(GameConfig::RateUsShowInEachXCall(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"RateUsShowInEachXCall\" of 0 is ignored"));
    EXPECT_EQ(GameConfig::ShowRateUsAfterLevel(), 8);
    // Wrong types read as the defaults passed.
    EXPECT_FALSE(GameConfig::IsDescriptionsActive());
    EXPECT_EQ(GameConfig::AdShowWithADelayAmount(), 0.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"GameDescriptions\""));
}

TEST_F(ApplyRules, ABadLevelNameKeepsTheOrderAndTheOtherKeysStillApply) {
    // In turn: a bad second name, a name in lower case, a number as text, a list with a blank
    // after its comma (Quoted puts none there), and an empty name.
    for (const std::string& order : {Quoted({"Ea", "Zz"}), Quoted({"Ea", "ea"}), Quoted({"Ea", "410"}),
                                     std::string("\"Ea\", \"Ka\""), std::string("\"\"")}) {
        engine::LogCapture log;
        ApplyAtStart({{"LevelOrder", order}, {"MoneyBubbleGames", Quoted({"X"})}, {"WheelTurnCount", 1}});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "Remote LevelIDs are mismatched! Please Try Updating The Application"))
            << order;
        // The whole order is dropped, not just the bad entry: Ea with Zz leaves 81 levels rather
        // than Ea alone.
        EXPECT_EQ(GameConfig::LevelOrder().size(), 81u) << order;
        EXPECT_EQ(GameConfig::GamesHavingMoneyBubble(), std::vector<std::string>{"X"}) << order;
        EXPECT_EQ(GameConfig::WheelTurnChance(), 1) << order;
        world.reset();  // back to the defaults for the next case
    }
}

TEST_F(ApplyRules, TheVariantReportNeedsTheAttributionSettingsAndUnwiredHooksAreSkipped) {
    ApplyAtStart({{"ConfigID", "S"}});
    engine::LogCapture log;
    ServicesBridge bridge = RecordingBridge();
    // An empty optional stands for settings without a token; the other hooks still record into
    // services.
    bridge.remoteConfigToken = [] { return std::optional<std::string>(); };
    RCClientSetup withoutToken(UserAttributes{}, AppAttributes{}, bridge);
    withoutToken.ApplyConfiguration(false, true);
    // The start-up application sends no such event, so this one comes from the direct call above.
    EXPECT_EQ(services.analytics.size(), 1u);  // the analytics event still goes out
    EXPECT_TRUE(services.attribution.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "variant event is not sent"));

    log.Clear();
    // Without a bridge argument the hooks stay unwired. Finding both lines shows that one missing
    // hook does not end the application before the other is tried.
    RCClientSetup unwired(UserAttributes{}, AppAttributes{});
    unwired.ApplyConfiguration(false, false);
    EXPECT_TRUE(log.Contains("services hook setInterstitialParameters is not wired"));
    EXPECT_TRUE(log.Contains("services hook restartAds is not wired"));
}

}  // namespace
}  // namespace tidepool::remote_config::test

/*
 * Plays whole Crossy Sharks levels through CrossyLevelFlow and checks what they leave behind: the
 * transcript's events in order, the values in the settings store, the lines in the SDK journals
 * and the state of the UI. Play is driven by the autoplayer or by taps on the virtual clock. A
 * typical test starts a flow, plays or loses until a condition holds, runs a little longer so that
 * a late or doubled event would show, and only then compares. The flow's level order holds just
 * Aa, so later levels replay it under a higher level number.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/app/CrossyLevelFlow.h"

namespace tidepool::app::testing {
namespace {

using minigames::crossy_sharks::CrossySharkSwimmer;
using nlohmann::json;

// The -1 stands for a key that was never written, which keeps it apart from a stored level index
// of 0.
int StoredInt(engine::SettingsStore& store, std::string_view key) {
    return store.GetInt(std::string(key), -1);
}

TEST(CrossySharksLevelFlow, AFreshStoreStartsAtLevelOneWithNoMoneyAndCrossySharksRunning) {
    CrossyLevelFlow flow;
    // Asserted first because the flow's helpers use Crossy() without a null check.
    ASSERT_NE(flow.Crossy(), nullptr);
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelIndex(), 0);
    EXPECT_EQ(core::GameDataManager::Score(), 0);
    // Asserted as a whole list, since the checks below index into it. The record's level counts
    // from 1, while CurrentLevelIndex counts from 0.
    ASSERT_EQ(flow.EventNames(), (std::vector<std::string>{"loaded", "started"}));
    EXPECT_EQ(flow.events[0].level, 1);
    EXPECT_EQ(flow.events[0].id, "Aa");
    EXPECT_EQ(flow.events[0].minigame, "CrossySharks");
    EXPECT_EQ(flow.events[0].money, 0);
    // Crossy Sharks hides the restart button while it runs.
    auto* panel = ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsRestartButtonShown());
}

TEST(CrossySharksLevelFlow, AWonLevelIsCompletedOnceBanksItsMoneyStoresTheNextIndexAndReportsItsStages) {
    // The folder and the store outlive both flows; the inner block ends the first game before the
    // second one starts on them.
    sdk::testing::TempFolder journals;
    engine::MemorySettingsStore store;
    store.SetInt(std::string(core::GameData::SCOREKEY), 250);  // what earlier levels banked
    {
        CrossyLevelFlow flow({.store = &store, .services = {}, .journals = &journals});
        EXPECT_EQ(flow.events.front().money, 250);
        flow.Autoplay(bots::BotMode::Win);
        // Waits for the mini-game to finish, not for the level to complete, so that the extra taps
        // land between the two while the manager TapWater needs still exists.
        ASSERT_TRUE(
            flow.game->RunUntil([&] { return flow.Crossy() && flow.Crossy()->IsGameFinished(); }, 90));
        // Taps between the third save and the level's end do nothing more.
        for (int i = 0; i < 10; ++i) flow.TapWater();
        ASSERT_TRUE(flow.RunUntilCompleted(1));
        // Another second of play, in which a second completion would be recorded.
        flow.game->RunFor(1);
        EXPECT_EQ(flow.Completions(), 1);

        // Index 2 follows "loaded" and "started"; a win without a restart puts nothing in between.
        const LevelEventRecord& completed = flow.events[2];
        EXPECT_EQ(completed.event, "completed");
        EXPECT_EQ(completed.success, true);
        EXPECT_EQ(completed.level, 1);
        EXPECT_EQ(completed.money, 250);
        // The stored index counts from 0 and already names the next level: finishing level 1
        // stores 1, which the second start reports as level 2. The score stays at 250 because this
        // level earns no money of its own.
        EXPECT_EQ(StoredInt(store, core::GameData::LEVELKEY), 1);
        EXPECT_EQ(StoredInt(store, core::GameData::SCOREKEY), 250);

        // Three saves without a loss: stages 1, 2, 3 with 4, 3, 2 swimmers left.
        const std::vector<json> stages = flow.FirebaseEvents("GD_CrossySharks_StageComplete");
        // Each braced list of name and value pairs becomes a JSON object, so the order of the
        // parameters does not matter to the comparison, but the order of the three events does.
        const std::vector<json> expected = {json{{"LevelNumber", 1}, {"StageIndex", 1}, {"SwimmersLeft", 4}},
                                            json{{"LevelNumber", 1}, {"StageIndex", 2}, {"SwimmersLeft", 3}},
                                            json{{"LevelNumber", 1}, {"StageIndex", 3}, {"SwimmersLeft", 2}}};
        EXPECT_EQ(stages, expected);
        EXPECT_EQ(flow.FacebookEvents("GD_CrossySharks_StageComplete"), expected);
        const std::vector<json> levelComplete = {json{{"LevelNumber", 1}, {"LevelTag", "Aa"}}};
        EXPECT_EQ(flow.FirebaseEvents("GD_LevelComplete"), levelComplete);
        EXPECT_EQ(flow.FacebookEvents("GD_LevelComplete"), levelComplete);
    }
    // A second start on the same store continues with the next level and the banked money.
    CrossyLevelFlow again({.store = &store, .services = {}, .journals = &journals});
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelIndex(), 1);
    ASSERT_FALSE(again.events.empty());
    EXPECT_EQ(again.events.front().level, 2);
    EXPECT_EQ(again.events.front().money, 250);
    EXPECT_EQ(core::GameDataManager::Score(), 250);
}

TEST(CrossySharksLevelFlow, ALostLevelOffersASecondChanceThatOnlyARewardedVideoTurnsIntoARestart) {
    enum class Answer { WatchAndReward, WatchAndClose, WatchAndFail, NoThanks };
    struct Case {
        Answer answer;
        bool restarts;
    };
    // The last two cases leave both probabilities at 0: a video that neither pays nor is closed is
    // the failing one, and with NoThanks none is asked for.
    for (const Case c : {Case{Answer::WatchAndReward, true}, Case{Answer::WatchAndClose, false},
                         Case{Answer::WatchAndFail, false}, Case{Answer::NoThanks, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        engine::MemorySettingsStore store;
        CrossyLevelFlow flow({.store = &store,
                              .services =
                                  [&](services::ConveyoOptions& services) {
                                      // A probability of 1 or 0 makes the video's outcome certain,
                                      // so no case depends on the random seed.
                                      services.sdk.ads.rewardProbability =
                                          c.answer == Answer::WatchAndReward ? 1 : 0;
                                      services.sdk.ads.closeProbability =
                                          c.answer == Answer::WatchAndClose ? 1 : 0;
                                  },
                              .journals = nullptr});
        // Kept only to compare addresses and not to be dereferenced later, as a restart replaces
        // the manager.
        CrossySharkMiniGameManager* lost = flow.Crossy();
        // Returns once the No Thanks button is interactable, so the tap below is not made on an
        // offer still appearing.
        ASSERT_TRUE(flow.LoseUntilOffered());
        // Every step pulses the phone.
        int steps = 0;
        for (const auto& line : flow.Journal("haptics", "Haptic"))
            steps += line["type"] == "MediumImpact" ? 1 : 0;
        EXPECT_GE(steps, 3);
        // Three deaths, no save: stage 0 each time, and two swimmers left for three saves.
        EXPECT_EQ(flow.FirebaseEvents("GD_CrossySharks_StageComplete"),
                  (std::vector<json>{json{{"LevelNumber", 1}, {"StageIndex", 0}, {"SwimmersLeft", 4}},
                                     json{{"LevelNumber", 1}, {"StageIndex", 0}, {"SwimmersLeft", 3}},
                                     json{{"LevelNumber", 1}, {"StageIndex", 0}, {"SwimmersLeft", 2}}}));

        ui::RewardedOptionPopupVariantUI* offer = flow.Offer();
        flow.game->Tap(c.answer == Answer::NoThanks ? *offer->NoThanksButton() : *offer->RetryButton());
        // Either outcome ends the wait: a completion when the level is given up, or a different
        // manager when it restarts. Waiting for only one would time out in the other cases.
        const bool decided = flow.game->RunUntil(
            [&] { return flow.Completions() > 0 || (flow.Crossy() && flow.Crossy() != lost); }, 20);
        ASSERT_TRUE(decided);
        // Gives the fresh level time to write its "loaded" and "started" records, which can come
        // after the new manager appears.
        flow.game->RunFor(0.5);

        if (c.restarts) {
            EXPECT_EQ(flow.Completions(), 0);
            EXPECT_EQ(flow.EventNames(),
                      (std::vector<std::string>{"loaded", "started", "restarted", "loaded", "started"}));
            EXPECT_EQ(flow.events.back().level, 1);
            // A fresh instance: every swimmer back in the queue, none saved or eaten.
            for (const auto& swimmer : flow.Crossy()->LevelData()->RoadMoneys)
                EXPECT_FALSE(swimmer->Dead || swimmer->Saved);
            // Still unwritten: a restart must not advance the level index.
            EXPECT_EQ(StoredInt(store, core::GameData::LEVELKEY), -1);
        } else {
            EXPECT_EQ(flow.Completions(), 1);
            EXPECT_EQ(flow.EventNames(), (std::vector<std::string>{"loaded", "started", "completed"}));
            EXPECT_EQ(flow.events.back().success, false);
            // A failed level moves on too.
            EXPECT_EQ(StoredInt(store, core::GameData::LEVELKEY), 1);
        }
    }
}

TEST(CrossySharksLevelFlow, ARestartedLevelCompletesOnceForItsFreshSession) {
    CrossyLevelFlow flow;
    ASSERT_TRUE(flow.LoseUntilOffered());
    // No ad outcome is set in this test, so the restart relies on the default video paying its
    // reward.
    flow.game->Tap(*flow.Offer()->RetryButton());
    // The winning bot joins only after the loss; added earlier, it would play against the helper
    // that feeds the sharks.
    flow.Autoplay(bots::BotMode::Win);
    ASSERT_TRUE(flow.RunUntilCompleted(1));
    flow.game->RunFor(0.5);
    EXPECT_EQ(flow.EventNames(),
              (std::vector<std::string>{"loaded", "started", "restarted", "loaded", "started", "completed"}));
    EXPECT_EQ(flow.events.back().success, true);
}

TEST(CrossySharksLevelFlow, TheTutorialHandTapsOverTheStartTwoSecondsInUntilTheFirstTap) {
    CrossyLevelFlow flow;
    auto* hand = ui::UIManager::Instance()->GetOverlayUI<ui::TutorialHandOverlayUI>(
        ui::OverlayTypes::TutorialHandOverlayUI);
    ASSERT_NE(hand, nullptr);
    // The two checks bracket the two seconds: hidden after 1.8 s, shown after 1.8 + 0.4 = 2.2 s.
    flow.game->RunFor(1.8);
    EXPECT_FALSE(hand->IsHandShown());
    flow.game->RunFor(0.4);
    ASSERT_TRUE(hand->IsHandShown());
    // Over the first swimmer, seen through the mini-game's camera.
    const engine::Camera& camera = *flow.Crossy()->MiniGameCamera();
    const engine::Vector3 start =
        camera.WorldToScreenPoint(flow.Crossy()->CurrentMoney()->transform().Position());
    // The hand's position is in canvas units and the swimmer's in screen pixels, so x is scaled by
    // screen width over canvas width: on a screen twice as wide as the canvas, a hand at 100 is at
    // pixel 200. Only x is compared, to within 60 pixels.
    EXPECT_LT(std::abs(hand->HandPosition().x * flow.World().Screen().width /
                           ui::UIManager::Instance()->Canvas()->Size().x -
                       start.x),
              60.f);
    flow.TapWater();
    flow.game->RunFrames(1);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST(CrossySharksLevelFlow, TheRestartButtonIsHiddenSoATapWhereItWasOnlySwims) {
    CrossyLevelFlow flow;
    auto* panel = ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
    ASSERT_FALSE(panel->IsRestartButtonShown());
    // The hidden button is still in the hierarchy, and its rect gives the place to tap.
    const engine::Transform* button = panel->transform().Find("Menu/RestartButton");
    ASSERT_NE(button, nullptr);
    int restarts = 0;
    auto counted = core::LevelManager::LevelRestarted.Subscribe([&] { ++restarts; });
    flow.game->Tap(button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center());
    flow.game->RunFor(0.5);
    EXPECT_EQ(restarts, 0);
    // Shows that the tap reached the water. FeedNextSwimmerToAShark looks for the next row 0.57
    // ahead in z, so from z = 0 a single step already passes 0.5.
    EXPECT_GT(flow.Crossy()->CurrentMoney()->transform().Position().z, 0.5f);
}

TEST(CrossySharksLevelFlow, AnInterstitialIsOfferedAtEveryLoadAndShownOnlyOnceTheShowGapHasPassed) {
    CrossyLevelFlow flow;
    flow.Autoplay(bots::BotMode::Win);
    // Three completions bring four loads, the start-up one included; the two seconds after give
    // the fourth time to happen.
    ASSERT_TRUE(flow.RunUntilCompleted(3, 240));
    flow.game->RunFor(2);
    int loads = 0;
    for (const LevelEventRecord& record : flow.events) loads += record.event == "loaded" ? 1 : 0;
    ASSERT_EQ(loads, 4);

    // One opportunity per load, the first at start-up (GameAnalytics is up from the start; the other two back
    // ends initialise a moment later).
    int opportunities = 0;
    for (const auto& line : flow.Journal("gameanalytics", "NewDesignEvent"))
        opportunities += line["eventId"] == "AD_INT_OPP" ? 1 : 0;
    EXPECT_EQ(opportunities, loads);
    // The default gap is 15 s of real time since the start or since the last interstitial closed.
    double gapFrom = 0;
    int shows = 0;
    // Reads every ads line in journal order, because each show is measured against the last
    // dismissal before it. With a dismissal at 40 s, a show at 54 s would fail and one at 55 s
    // would pass.
    for (const auto& line : flow.Journal("ads")) {
        if (line["call"] == "ShowInterstitialAd") {
            EXPECT_GE(line["t"].get<double>() - gapFrom, 15.0);
            ++shows;
        }
        if (line["call"] == "notify" && line["event"] == "InterstitialDismissed")
            gapFrom = line["t"].get<double>();
    }
    // The first load comes well inside the gap; later loads, each more than 15 s on, show one.
    EXPECT_EQ(shows, loads - 1);
}

}  // namespace
}  // namespace tidepool::app::testing

// The chest room on the whole start-up scene: the third key opens it with the game clock stopped, its chests
// pay within the configured ranges at once, the bonus keys and the rewarded chest take videos, and the level
// (and the mini-game under the room) goes on only when the room has closed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/ChestBehaviour.h"
#include "game/meta/chest_room/KeyBehaviour.h"
#include "game/meta/chest_room/RewardedChestBehaviour.h"
#include "game/ui/UIManager.h"
#include "tests/game/meta/RewardsTestWorld.h"

namespace tidepool::testing {
namespace {

using core::GameDataManager;
using meta::RewardedKeysManager;
using meta::chest_room::BaseChestBehaviour;
using meta::chest_room::ChestBehaviour;
using meta::chest_room::RewardedChestBehaviour;
using ui::OverlayTypes;
using ui::UIManager;

// Counts the game time a mini-game lives through: frozen while the clock is stopped.
class GameClockProbe final : public engine::Behaviour {
public:
    // Counts up from the moment the probe is added, which is after the level has started, so a
    // test compares two readings and gives the value itself no meaning.
    float elapsed = 0;

protected:
    void Update() override { elapsed += world().Time().DeltaTime(); }
};

// When each of the room's and the level's events was raised, in real seconds.
struct Timeline {
    // The handlers capture this, so the object has to stay where it was built. It must also exist
    // before the action under test, because some of these events are raised inside the very call
    // that triggers them.
    explicit Timeline(engine::World& world) : _world(world) {
        // Makes one handler per event name. The pointer is copied into the handler and outlives
        // this call because the names passed are string literals. An event raised twice overwrites
        // its earlier time.
        auto at = [this](const char* name) {
            return [this, name] { times[name] = _world.Time().RealtimeSinceStartup(); };
        };
        _subs += RewardedKeysManager::RewardedGameOpening.Subscribe(at("opening"));
        _subs += RewardedKeysManager::RewardedGameOpened.Subscribe(at("opened"));
        _subs += RewardedKeysManager::RewardedGameClosed.Subscribe(at("closed"));
        // The popup is sampled inside the handler because asking after the run would not tell
        // whether it was already up when the event was raised. Whether the level was won is
        // ignored here.
        _subs += core::LevelManager::LevelSessionCompleted.Subscribe([this](bool) {
            times["completed"] = _world.Time().RealtimeSinceStartup();
            popupAtCompletion = UIManager::ActivePopupType().has_value();
        });
        // The score is read while the event is being raised, and both vectors grow together, so
        // scoreAfterOpened[i] belongs to opened[i].
        _subs += BaseChestBehaviour::ChestOpened.Subscribe([this](int amount, bool isRewarded) {
            opened.push_back({amount, isRewarded});
            scoreAfterOpened.push_back(GameDataManager::Score());
        });
    }
    // Looks the name up without inserting it. Indexing times with a name that was not raised would
    // add a zero entry and make later calls return true.
    bool Has(const char* name) const { return times.contains(name); }

    std::map<std::string, float> times;
    std::vector<std::pair<int, bool>> opened;
    std::vector<int> scoreAfterOpened;
    bool popupAtCompletion = false;

private:
    engine::World& _world;
    engine::Subscriptions _subs;
};

// One key short of the three that open the room, so the next key collected in the test triggers
// it.
RewardsTestWorld::Setup TwoKeysHeld() {
    RewardsTestWorld::Setup setup;
    setup.keysHeld = 2;
    return setup;
}

// Returns the first match in the room's own order, so repeated calls walk through the chests as
// they open. The cast leaves out the rewarded chest, which takes a video and no key. Null means
// that no closed chest is left.
ChestBehaviour* ClosedChestOnAPlace(meta::chest_room::ChestOpeningMetaMiniGameManager& room) {
    for (BaseChestBehaviour* chest : room.Chests())
        if (auto* normal = dynamic_cast<ChestBehaviour*>(chest);
            normal && !normal->IsOpened() && normal->IsActiveAndEnabled())
            return normal;
    return nullptr;
}

// Throws where the lookup above returns null, so callers can hold a reference. GoogleTest reports
// the exception as a failure of the running test.
RewardedChestBehaviour& TheRewardedChest(meta::chest_room::ChestOpeningMetaMiniGameManager& room) {
    for (BaseChestBehaviour* chest : room.Chests())
        if (auto* rewarded = dynamic_cast<RewardedChestBehaviour*>(chest)) return *rewarded;
    throw std::logic_error("the room has no rewarded chest");
}

// Taps closed chests while keys are left; returns how many opened.
int SpendKeys(RewardsTestWorld& w) {
    int taps = 0;
    // Asked again after each tap, because opening a chest is what uses up a key. With three fresh
    // keys the loop runs three times and then gets null.
    while (w.Room().GetUsableKey()) {
        ChestBehaviour* chest = ClosedChestOnAPlace(w.Room());
        // Keys may outlast the closed chests; the count so far is then returned and the caller's
        // comparison shows the shortfall.
        if (!chest) break;
        w.TapChest(*chest);
        EXPECT_TRUE(chest->IsOpened()) << "tap " << taps;
        ++taps;
    }
    return taps;
}

// A missing button counts as not shown, so callers need no null check of their own.
bool ButtonShown(const engine::Button* button) {
    return button && button->IsActiveAndEnabled();
}

// The third key popped by a tap in the middle of a level: the room opens at once.
void OpenRoomByTap(RewardsTestWorld& w) {
    // A failed ASSERT leaves this helper and not the test that called it, which is also why the
    // helper has to return void.
    ASSERT_TRUE(w.WaitForKeyBubble());
    w.TapBubble(w.KeyBubble());
    // The swap to the room takes about half a second of real time, so one second is an ample
    // limit.
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.Room().IsOpen(); }, 1.0));
}

// Follows one win through the whole chain: key popped, clock stopped, room opened, three chests,
// way out, room closed, and then the delayed end of the level. Finished is checked at each stage
// because announcing the win too early would start the level's end underneath the room.
TEST(ChestRoom, TheThirdKeyOfAWonLevelRunsTheRoomFirstAndTheLevelEndsASecondAfterItCloses) {
    RewardsTestWorld w(TwoKeysHeld());
    ASSERT_TRUE(w.WaitForKeyBubble());
    Timeline timeline(w.World());
    TestMiniGame* miniGame = RunningTestMiniGame();
    engine::Camera* miniGameCamera = miniGame->MiniGameCamera();
    bool finished = false;
    auto finishedSub = miniGame->Finished.Subscribe([&](bool) { finished = true; });

    miniGame->Finish(true);  // the bubble's key, popped by the win, is the third
    // No frame has run since Finish, so these checks show that the opening event, the stopped
    // clock and the spending of the keys all happen within that call.
    EXPECT_TRUE(timeline.Has("opening"));
    EXPECT_EQ(w.World().Time().TimeScale(), 0.f);
    EXPECT_EQ(GameDataManager::KeyCount(), 0) << "the keys are spent as the room opens";
    // The default of -1 tells a stored zero from an entry that was never written.
    EXPECT_EQ(w.Store().GetInt("__REWARDEDKEYKEY__", -1), 0);
    EXPECT_FALSE(finished);

    ASSERT_TRUE(w.Game().RunUntil([&] { return timeline.Has("opened"); }, 1.0));
    // Measured in real seconds, since game time stands still here. The tolerance is one frame at
    // 60 frames per second plus a little for rounding.
    EXPECT_NEAR(timeline.times["opened"] - timeline.times["opening"], 0.5f, 1.f / 60 + 1e-4f);
    EXPECT_TRUE(w.Room().IsOpen());
    // The level's camera and the key slots give way to the room; both are expected back once it
    // has closed.
    EXPECT_FALSE(miniGameCamera->gameObject().ActiveSelf());
    EXPECT_FALSE(UIManager::Instance()->IsOverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));

    // Three keys, three chests: each pays within the default range, into the bank at once.
    EXPECT_EQ(SpendKeys(w), 3);
    // Gives any opening event still to come time to arrive before the events are counted.
    w.Game().RunFor(1.0);
    ASSERT_EQ(timeline.opened.size(), 3u);
    int sum = 0;
    for (size_t i = 0; i < timeline.opened.size(); ++i) {
        const auto [amount, isRewarded] = timeline.opened[i];
        EXPECT_FALSE(isRewarded);
        EXPECT_GE(amount, 50);
        EXPECT_LE(amount, 500);
        sum += amount;
        // Compares with the running sum. Payouts of 50, 120 and 500, for example, must leave
        // scores of 50, 170 and 670 at the three events, so paying everything at the end would
        // fail.
        EXPECT_EQ(timeline.scoreAfterOpened[i], sum) << "banked as its lid opened";
    }
    EXPECT_EQ(w.Store().GetInt("__SCORESAVEKEY__", 0), sum);
    EXPECT_EQ(RewardedKeysManager::SessionScoreOnlyNonRewarded(), sum);
    EXPECT_TRUE(ButtonShown(w.Room().WatchRewardedButton()));
    ASSERT_TRUE(ButtonShown(w.Room().NoThanksButton()));
    EXPECT_FALSE(finished);

    w.Game().Tap(*w.Room().NoThanksButton());
    // The clock runs again as soon as the button is tapped, while the closing event follows after
    // the swap back.
    EXPECT_EQ(w.World().Time().TimeScale(), 1.f);
    ASSERT_TRUE(w.Game().RunUntil([&] { return timeline.Has("closed"); }, 1.0));
    EXPECT_FALSE(w.Room().IsOpen());
    EXPECT_TRUE(miniGameCamera->gameObject().ActiveSelf());
    EXPECT_TRUE(UIManager::Instance()->IsOverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));
    EXPECT_FALSE(w.KeySlots().Slot(0)->IsKeyShown()) << "refilled from the spent count";
    EXPECT_FALSE(finished);

    ASSERT_TRUE(w.Game().RunUntil([&] { return timeline.Has("completed"); }, 3.0));
    EXPECT_TRUE(finished);
    // One second after the room closed the mini-game announces its win; the usual half second later the
    // level completes and the level-end popup opens.
    EXPECT_NEAR(timeline.times["completed"] - timeline.times["closed"], 1.5f, 2.f / 60 + 1e-4f);
    // The first check uses the sample taken during the completion event; the next one asks which
    // popup is showing now.
    EXPECT_TRUE(timeline.popupAtCompletion);
    EXPECT_EQ(UIManager::ActivePopupType(), ui::PopupTypes::LevelEndPopup);

    const auto closes = w.AnalyticsEvents("UI_Screen_ChestRoom_Close");
    ASSERT_EQ(closes.size(), 1u);
    // Analytics counts levels from one, so level index 0 is reported as 1.
    EXPECT_EQ(RewardsTestWorld::Parameter(closes[0], "LevelIndex"), 1);
    EXPECT_EQ(RewardsTestWorld::Parameter(closes[0], "LevelTag"), "Ba");
    EXPECT_EQ(RewardsTestWorld::Parameter(closes[0], "TotalMoney"), sum);
    EXPECT_EQ(w.Game().ErrorCount(), 0);
}

TEST(ChestRoom, AThirdKeyTappedMidLevelPausesTheMiniGameWhichGoesOnWhereItWas) {
    RewardsTestWorld w(TwoKeysHeld());
    ASSERT_TRUE(w.WaitForKeyBubble());
    TestMiniGame* miniGame = RunningTestMiniGame();
    // The probe sits on the mini-game's own object, so it lives and updates together with the
    // thing being paused.
    auto& probe = miniGame->gameObject().AddComponent<GameClockProbe>();
    // Tested as a bool at the end to learn whether the object still exists, which a plain pointer
    // could not tell.
    engine::Ref<TestMiniGame> same(miniGame);
    int completions = 0;
    auto completed = core::LevelManager::LevelSessionCompleted.Subscribe([&](bool) { ++completions; });
    w.Game().RunFor(0.5);

    OpenRoomByTap(w);
    const float pausedAt = probe.elapsed;
    w.Game().RunFor(3.0);
    // Exact equality is right here: adding a delta of zero leaves a float unchanged, so any
    // difference means that game time has leaked in.
    EXPECT_EQ(probe.elapsed, pausedAt) << "no game time passes in the room";
    EXPECT_EQ(SpendKeys(w), 3);
    EXPECT_EQ(probe.elapsed, pausedAt);
    // Leaving gives the clock back at once; the room is swapped out half a second later.
    w.Game().Tap(*w.Room().NoThanksButton());
    const float leftAt = w.World().Time().RealtimeSinceStartup();
    ASSERT_TRUE(w.Game().RunUntil([&] { return !w.Room().IsOpen(); }, 1.0));

    w.Game().RunFor(1.0);
    EXPECT_TRUE(same) << "the same mini-game, never torn down";
    // From the tap on, game time and real time should advance alike, including the half second in
    // which the room is still being swapped out. Each has gained roughly 1.5 s by now, give or
    // take two frames.
    EXPECT_NEAR(probe.elapsed - pausedAt, w.World().Time().RealtimeSinceStartup() - leftAt, 2.f / 60)
        << "its clock runs on from where it stopped";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelIndex(), 0);
    RunningTestMiniGame()->Finish(true);  // its key was collected by the tap: the level ends at once
    // Just past the usual half second before completion. The extra second seen after a win that
    // opens the room does not apply.
    w.Game().RunFor(0.6);
    EXPECT_EQ(completions, 1);
}

TEST(ChestRoom, BonusKeysForAVideoAndTheRoomLeavesItselfASecondAfterTheLastOne) {
    RewardsTestWorld w(TwoKeysHeld());
    OpenRoomByTap(w);
    EXPECT_EQ(SpendKeys(w), 3);
    w.Game().RunFor(1.0);
    // Read before the bonus round, because the next three chests raise this sum while the
    // analytics event has to carry the amount held when the video was asked for.
    const int earned = RewardedKeysManager::SessionScoreOnlyNonRewarded();
    ASSERT_TRUE(ButtonShown(w.Room().WatchRewardedButton()));
    w.Game().Tap(*w.Room().WatchRewardedButton());
    EXPECT_FALSE(ButtonShown(w.Room().WatchRewardedButton()));
    EXPECT_TRUE(ButtonShown(w.Room().NoThanksButton())) << "while the video plays";
    w.Game().RunFor(RewardsTestWorld::kVideoSeconds + 0.5);
    EXPECT_TRUE(w.Room().X3KeysAreUsed());
    EXPECT_FALSE(ButtonShown(w.Room().NoThanksButton()));
    // The reward makes the same three keys usable again, so a second full round of chests can
    // follow.
    for (meta::chest_room::KeyBehaviour* key : w.Room().Keys()) EXPECT_FALSE(key->IsUsed());

    bool closed = false;
    auto closedSub = RewardedKeysManager::RewardedGameClosed.Subscribe([&] { closed = true; });
    EXPECT_EQ(SpendKeys(w), 3);
    EXPECT_FALSE(ButtonShown(w.Room().WatchRewardedButton())) << "no second offer";
    EXPECT_FALSE(ButtonShown(w.Room().NoThanksButton()));
    // Still short of the one-second wait. Together with the next run this makes 1.6 s, just past
    // the 1.5 s that the wait and the swap take.
    w.Game().RunFor(0.9);
    EXPECT_TRUE(w.Room().IsOpen());
    w.Game().RunFor(0.7);  // the second, then the half-second swap back
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.Room().IsOpen());
    const auto asks = w.AnalyticsEvents("UI_Button_Rewarded_MoreKeys");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(RewardsTestWorld::Parameter(asks[0], "LevelIndex"), 1);
    EXPECT_EQ(RewardsTestWorld::Parameter(asks[0], "LevelTag"), "Ba");
    EXPECT_EQ(RewardsTestWorld::Parameter(asks[0], "MoneyEarned"), earned);
}

TEST(ChestRoom, AClosedBonusVideoGrantsNothingAndLeavesTheWayOut) {
    RewardsTestWorld w(TwoKeysHeld());
    OpenRoomByTap(w);
    SpendKeys(w);
    w.SetVideosReward(false);
    w.Game().Tap(*w.Room().WatchRewardedButton());
    w.Game().RunFor(RewardsTestWorld::kEarlyCloseSeconds + 0.5);
    // Without the reward the keys stay spent and the offer is not made again, so the button tapped
    // below is the one way out still shown.
    EXPECT_FALSE(w.Room().X3KeysAreUsed());
    EXPECT_EQ(w.Room().GetUsableKey(), nullptr);
    EXPECT_FALSE(ButtonShown(w.Room().WatchRewardedButton()));
    ASSERT_TRUE(ButtonShown(w.Room().NoThanksButton()));
    w.Game().Tap(*w.Room().NoThanksButton());
    w.Game().RunFor(0.6);
    EXPECT_FALSE(w.Room().IsOpen());
}

TEST(ChestRoom, TheRewardedChestPaysTheMegaAmountForAWatchedVideoOnly) {
    RewardsTestWorld w(TwoKeysHeld());
    OpenRoomByTap(w);
    Timeline timeline(w.World());
    RewardedChestBehaviour& chest = TheRewardedChest(w.Room());
    ASSERT_TRUE(chest.IsActiveAndEnabled()) << "every chest has a place in the authored room";

    w.SetVideosReward(false);
    w.TapChest(chest);
    // The block is set by the tap itself, before the video has ended, which is what stops a second
    // tap from asking for another one.
    EXPECT_TRUE(chest.IsClickBlocked());
    EXPECT_EQ(w.Room().GetUsableKey(), w.Room().Keys().front()) << "it takes no key";
    w.Game().RunFor(RewardsTestWorld::kEarlyCloseSeconds + 0.5);
    EXPECT_FALSE(chest.IsClickBlocked());
    EXPECT_TRUE(timeline.opened.empty());

    w.SetVideosReward(true);
    // The first video has been used up, so another must be ready before the tap; otherwise the
    // chest would report that none is available.
    ASSERT_TRUE(w.WaitForRewardedVideo());
    w.TapChest(chest);
    w.TapChest(chest);  // blocked while the video plays
    w.Game().RunFor(RewardsTestWorld::kVideoSeconds + 1.0);
    ASSERT_EQ(timeline.opened.size(), 1u);
    const auto [amount, isRewarded] = timeline.opened[0];
    EXPECT_TRUE(isRewarded);
    EXPECT_GE(amount, 750);
    EXPECT_LE(amount, 1500);
    // Nothing else has paid in this test, so the whole score equals this one amount.
    EXPECT_EQ(GameDataManager::Score(), amount) << "credited to the player's money";
    EXPECT_EQ(RewardedKeysManager::SessionScoreOnlyNonRewarded(), 0) << "but not counted as key-opened money";
    EXPECT_TRUE(chest.IsClickBlocked()) << "opened for good in this opening";
    // Counts the tap whose video was closed early and the first tap of the watched one. The
    // blocked tap is not reported.
    EXPECT_EQ(w.AnalyticsEvents("UI_Button_Rewarded_Chest").size(), 2u);
}

TEST(ChestRoom, WithoutAVideoBothOffersSaySoAndStayOffered) {
    RewardsTestWorld::Setup setup = TwoKeysHeld();
    setup.videosFill = false;
    RewardsTestWorld w(setup);
    OpenRoomByTap(w);
    RewardedChestBehaviour& chest = TheRewardedChest(w.Room());
    w.TapChest(chest);
    // No video started, so there is nothing to wait for and the chest must accept another tap.
    EXPECT_FALSE(chest.IsClickBlocked());
    EXPECT_EQ(w.World().Find("FeedbackText")->GetComponent<engine::Text>()->GetText(), "No video available!");
    SpendKeys(w);
    w.Game().Tap(*w.Room().WatchRewardedButton());
    // Differs from a video that was closed early, after which this button is gone.
    EXPECT_TRUE(ButtonShown(w.Room().WatchRewardedButton()));
    EXPECT_TRUE(ButtonShown(w.Room().NoThanksButton()));
}

TEST(ChestRoom, ChestAmountsCoverTheConfiguredRangeWithBothBoundsReachable) {
    RewardsTestWorld w(TwoKeysHeld());
    OpenRoomByTap(w);
    // Set while the room is already open, so the range has to be read when a chest opens and not
    // when the room is filled.
    core::GameConfig::SetNormalChestMinScore(7);
    core::GameConfig::SetNormalChestMaxScore(9);
    std::map<int, int> drawn;
    // With three possible values drawn evenly, the chance that 300 draws miss one of them is
    // negligible.
    for (int i = 0; i < 300; ++i) {
        ChestBehaviour* chest = ClosedChestOnAPlace(w.Room());
        ASSERT_NE(chest, nullptr);
        // Opened directly and not by a tap, so the three keys do not limit the number of draws.
        chest->Open();
        ++drawn[chest->ContainingMoney()];
        // Closes the chest again. Without this the supply of closed chests would run out and the
        // null check above would end the test.
        chest->ResetChest();
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn.contains(7) && drawn.contains(8) && drawn.contains(9));
}

TEST(ChestRoom, EveryOpeningShufflesAllChestsOverThePlacesAndGivesThreeFreshKeys) {
    RewardsTestWorld w(TwoKeysHeld());
    OpenRoomByTap(w);
    SpendKeys(w);
    // Each arrangement lists place names in the order of the room's chests, so two are equal when
    // every chest has the same place in both.
    std::set<std::vector<std::string>> arrangements;
    for (int opening = 0; opening < 8; ++opening) {
        w.Room().ResetGame();
        w.Room().FillRandom();
        std::vector<std::string> arrangement;
        for (BaseChestBehaviour* chest : w.Room().Chests()) {
            ASSERT_TRUE(chest->IsActiveAndEnabled());
            // A chest is parented to its place, and a zero local position puts it exactly there,
            // with no offset left from the previous place.
            EXPECT_EQ(chest->transform().LocalPosition(), engine::Vector3(0));
            arrangement.push_back(chest->transform().Parent()->gameObject().Name());
        }
        // A set drops duplicates, so equal sizes mean that no two chests share a parent. This
        // relies on the places having different names.
        EXPECT_EQ(std::set<std::string>(arrangement.begin(), arrangement.end()).size(), arrangement.size())
            << "one chest per place";
        arrangements.insert(arrangement);
        for (meta::chest_room::KeyBehaviour* key : w.Room().Keys()) EXPECT_FALSE(key->IsUsed());
        EXPECT_EQ(ClosedChestOnAPlace(w.Room()) != nullptr, true);
        EXPECT_FALSE(ButtonShown(w.Room().WatchRewardedButton()));
        EXPECT_FALSE(ButtonShown(w.Room().NoThanksButton()));
    }
    // A shuffle may repeat an arrangement, so eight openings are asked for at least two different
    // ones and not for eight.
    EXPECT_GT(arrangements.size(), 1u);
}

}  // namespace
}  // namespace tidepool::testing

// The money and key bubbles and the key slots on the whole start-up scene: what a tap, a video and a won
// level pay, and how the bubbles float.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"
#include "game/ui/overlays/Rect3DOverlayUIElement.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/meta/RewardsTestWorld.h"

namespace tidepool::testing {
namespace {

using core::GameDataManager;
using core::LevelIDs;
using meta::RewardedKeysManager;
using ui::OverlayTypes;
using ui::UIManager;

bool OverlayOpen(OverlayTypes type) {
    return UIManager::Instance()->IsOverlayOpen(type);
}

// Needs an active FeedbackText object with a Text component in the scene, since the result of the
// search is used directly.
std::string FeedbackLine(engine::World& world) {
    return world.Find("FeedbackText")->GetComponent<engine::Text>()->GetText();
}

// Starts on a level that shows the money bubble and not the key bubble, which the first test below
// confirms before relying on it.
RewardsTestWorld::Setup MoneyLevel() {
    RewardsTestWorld::Setup setup;
    setup.levelOrder = {LevelIDs::Ca, LevelIDs::Ea};
    return setup;
}

TEST(MoneyBubble, ARewardedVideoPaysFiveHundredAtOnceAndThePopClosesTheBubble) {
    RewardsTestWorld w(MoneyLevel());
    ASSERT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedMoneyOverlayUI));
    ASSERT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));
    // A tap before a video is ready would show the feedback line instead of starting one.
    ASSERT_TRUE(w.WaitForRewardedVideo());
    // Adds the amounts up, so a second payment would show as 1000 and not be hidden behind the
    // first.
    int paid = 0;
    auto watched = ui::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Subscribe(
        [&](int amount) { paid += amount; });
    // Kept as a baseline so that the later check measures what the video added, whatever the
    // session had already scored.
    const int sessionScore = core::LevelManager::Session().Score();

    w.TapBubble(w.MoneyBubble());
    EXPECT_TRUE(w.MoneyBubble().IsBlocked());
    w.TapBubble(w.MoneyBubble());  // blocked: no second video
    // Half a second beyond the video's length leaves time for both the payment and the pop
    // animation that closes the overlay.
    w.Game().RunFor(RewardsTestWorld::kVideoSeconds + 0.5);

    EXPECT_EQ(paid, 500);
    EXPECT_EQ(GameDataManager::Score(), 500);
    EXPECT_EQ(w.Store().GetInt("__SCORESAVEKEY__", 0), 500) << "banked at once, not at the level's end";
    EXPECT_EQ(core::LevelManager::Session().Score(), sessionScore + 500);
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedMoneyOverlayUI))
        << "closed by the pop animation";
    const auto taps = w.AnalyticsEvents("GD_Rewarded_PrizeBalloon_Pop");
    // One event for two taps: the blocked one must not be reported either.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(RewardsTestWorld::Parameter(taps[0], "Level"), 1);
    EXPECT_EQ(RewardsTestWorld::Parameter(taps[0], "LevelTag"), "Ca");
}

TEST(MoneyBubble, AVideoClosedEarlyPaysNothingAndTheBubbleCanBeTappedAgain) {
    RewardsTestWorld w(MoneyLevel());
    ASSERT_TRUE(w.WaitForRewardedVideo());
    w.SetVideosReward(false);
    w.TapBubble(w.MoneyBubble());
    // Without this the later check that the block is gone could pass although the tap had missed
    // the bubble.
    ASSERT_TRUE(w.MoneyBubble().IsBlocked());
    w.Game().RunFor(RewardsTestWorld::kEarlyCloseSeconds + 0.5);
    EXPECT_FALSE(w.MoneyBubble().IsBlocked());
    EXPECT_EQ(GameDataManager::Score(), 0);
    EXPECT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedMoneyOverlayUI));

    // The next video is watched to the end and pays.
    w.SetVideosReward(true);
    // One video has been consumed, so the next has to be ready before the bubble is tapped again.
    ASSERT_TRUE(w.WaitForRewardedVideo());
    w.TapBubble(w.MoneyBubble());
    w.Game().RunFor(RewardsTestWorld::kVideoSeconds + 0.5);
    EXPECT_EQ(GameDataManager::Score(), 500);
    // The event is sent for the tap and not for the reward, so the unpaid attempt counts as well.
    EXPECT_EQ(w.AnalyticsEvents("GD_Rewarded_PrizeBalloon_Pop").size(), 2u);
}

TEST(MoneyBubble, WithoutAVideoTheTapSaysSoAndTheBubbleStaysTappable) {
    RewardsTestWorld::Setup setup = MoneyLevel();
    setup.videosFill = false;
    RewardsTestWorld w(setup);
    w.Game().RunFor(2.0);
    w.TapBubble(w.MoneyBubble());
    // The block belongs to a running video. As none started, blocking here would leave the bubble
    // dead for the rest of the level.
    EXPECT_FALSE(w.MoneyBubble().IsBlocked());
    EXPECT_EQ(FeedbackLine(w.World()), "No video available!");
    EXPECT_EQ(GameDataManager::Score(), 0);
}

TEST(MoneyBubble, ClosesWhenTheLevelCompletesUnpaid) {
    RewardsTestWorld w(MoneyLevel());
    // A lost level, followed by slightly more than the half second after which completion is
    // announced.
    RunningTestMiniGame()->Finish(false);
    w.Game().RunFor(0.6);
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedMoneyOverlayUI));
    // Closing the overlay must also hide the bubble itself, or it would stay on screen over the
    // next stage.
    EXPECT_FALSE(w.MoneyBubble().gameObject().ActiveInHierarchy());
}

TEST(KeyBubble, AKeyLevelWonWithoutATapStillGrantsTheKeyAsNotPoppedDuringTheLevel) {
    RewardsTestWorld w;
    ASSERT_TRUE(w.WaitForKeyBubble()) << "a fresh install has collected no key, so level index 0 shows one";
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedMoneyOverlayUI));
    // Held by pointer because the test follows this object after it has left the bubble.
    engine::GameObject* key = w.KeyBubble().KeyObject();
    ASSERT_TRUE(key && key->ActiveInHierarchy());
    int completions = 0;
    auto completed = core::LevelManager::LevelSessionCompleted.Subscribe([&](bool) { ++completions; });

    // The checks that follow run before another frame, so the key has to be counted and stored
    // within this call. A player who quits right after winning therefore keeps it.
    RunningTestMiniGame()->Finish(true);
    EXPECT_EQ(GameDataManager::KeyCount(), 1);
    EXPECT_EQ(w.Store().GetInt("__REWARDEDKEYKEY__", 0), 1);
    // The stored value is the level index counted from zero, so the default of -1 separates it
    // from nothing stored.
    EXPECT_EQ(w.Store().GetInt("__LASTKEYCOLLECTEDLEVEL__", -1), 0);
    EXPECT_FALSE(key->ActiveSelf()) << "the key left its bubble";
    EXPECT_TRUE(w.KeySlots().MovingKey()->ActiveSelf()) << "and flies to its slot";
    const auto pops = w.AnalyticsEvents("GD_KeyBalloon_Pop");
    ASSERT_EQ(pops.size(), 1u);
    // Zero because the win popped the bubble; a tap during play reports 1.
    EXPECT_EQ(RewardsTestWorld::Parameter(pops[0], "DuringLevel"), 0);
    EXPECT_EQ(RewardsTestWorld::Parameter(pops[0], "Level"), 1);
    EXPECT_EQ(RewardsTestWorld::Parameter(pops[0], "LevelTag"), "Ba");

    w.Game().RunFor(0.6);
    EXPECT_EQ(completions, 1) << "two keys or fewer never hold the level's end back";
    // Leaves time for the flight to end. The moving key is then hidden and the key in the slot
    // takes its place.
    w.Game().RunFor(2.0);
    EXPECT_TRUE(w.KeySlots().Slot(0)->IsKeyShown());
    EXPECT_FALSE(w.KeySlots().Slot(1)->IsKeyShown());
    EXPECT_FALSE(w.KeySlots().MovingKey()->ActiveSelf());
    EXPECT_EQ(w.Game().ErrorCount(), 0);
}

TEST(KeyBubble, ATapPopsItDuringTheLevelOnceAndTheWinCollectsNothingMore) {
    RewardsTestWorld w;
    ASSERT_TRUE(w.WaitForKeyBubble());
    int popped = 0;
    auto pops = RewardedKeysManager::BubblePopped.Subscribe([&] { ++popped; });
    w.TapBubble(w.KeyBubble());
    EXPECT_TRUE(w.KeyBubble().IsInGamePopped());
    EXPECT_FALSE(w.KeyBubble().IsFloating());
    // The position is taken after the pop, so the second tap is aimed at where the bubble is now
    // and a miss cannot come from its having floated on.
    const engine::Vector3 where = w.KeyBubble().transform().Position();
    w.Game().TapWorld(where, w.BubbleCamera());  // its colliders are off: nothing to tap
    RunningTestMiniGame()->Finish(true);
    // A tap, a tap on the popped bubble and a win add up to one pop. Collecting again on the win
    // would give two keys for one level.
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(GameDataManager::KeyCount(), 1);
    const auto events = w.AnalyticsEvents("GD_KeyBalloon_Pop");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RewardsTestWorld::Parameter(events[0], "DuringLevel"), 1);
}

TEST(KeyBubble, ARestartedLevelWhoseKeyWasCollectedShowsNoBubbleAndTheNextKeyLevelDoes) {
    RewardsTestWorld::Setup setup;
    // The first two entries are the same level, so the different outcome for index 0 and index 1
    // must come from the stored index and not from the kind of level.
    setup.levelOrder = {LevelIDs::Ba, LevelIDs::Ba, LevelIDs::Ea};
    RewardsTestWorld w(setup);
    ASSERT_TRUE(w.WaitForKeyBubble());
    w.TapBubble(w.KeyBubble());
    // Raises the restart event directly, with no need for the panel's button. The level index
    // stays 0, which the check below confirms before looking at the overlay.
    ui::GamePanelUI::RestartLevelClicked.Raise();
    w.Game().RunFor(1.0);
    ASSERT_EQ(core::LevelManager::Session().CurrentLevelIndex(), 0);
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));

    RunningTestMiniGame()->Finish(true);
    ASSERT_TRUE(
        w.Game().RunUntil([] { return core::LevelManager::Session().CurrentLevelIndex() == 1; }, 5.0));
    ASSERT_TRUE(w.WaitForKeyBubble()) << "level index 1 is after the stored 0";
    // The same bubble serves the next level, so the popped state from the tap has to be cleared
    // when it is shown again.
    EXPECT_FALSE(w.KeyBubble().IsInGamePopped());
    EXPECT_TRUE(w.KeyBubble().KeyObject()->ActiveInHierarchy()) << "reset: the key is back in the bubble";
}

TEST(KeySlots, ShowTheKeysHeldWhenTheyOpen) {
    RewardsTestWorld::Setup setup;
    setup.keysHeld = 2;
    setup.levelOrder = {LevelIDs::Ea};
    RewardsTestWorld w(setup);
    ASSERT_TRUE(OverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));
    EXPECT_TRUE(w.KeySlots().Slot(0)->IsKeyShown());
    EXPECT_TRUE(w.KeySlots().Slot(1)->IsKeyShown());
    EXPECT_FALSE(w.KeySlots().Slot(2)->IsKeyShown());
    // Laid out on the visible rectangle: in view, left to right, at the top.
    const engine::Camera& camera = w.BubbleCamera();
    float lastX = -1;
    for (int i = 0; i < 3; ++i) {
        // Viewport coordinates run from 0 to 1 with y upwards, so the limits below ask for the top
        // quarter of the view, and each x must exceed the one before it.
        const engine::Vector3 viewport =
            camera.WorldToViewportPoint(w.KeySlots().Slot(i)->transform().Position());
        EXPECT_GT(viewport.x, lastX);
        EXPECT_LT(viewport.x, 1.f);
        EXPECT_GT(viewport.y, 0.75f);
        EXPECT_LT(viewport.y, 1.f);
        lastX = viewport.x;
    }
}

TEST(Rect3DOverlayUIElement, PlacesItselfByAnchorPivotAndRectOnTheWorldRectangle) {
    struct Case {
        engine::Vector2 anchor, pivot;
        engine::Rect rect;
        engine::Vector3 expected;
    } cases[] = {
        // Top-left corner (-3, 5), bottom-right corner (3, -5); z stays where it is (7).
        {{0, 0}, {0.5f, 0.5f}, {0, 0, 1, 1}, {-3, -5, 7}},    // anchored at the bottom-left corner
        {{1, 1}, {0.5f, 0.5f}, {0, 0, 1, 1}, {3, 5, 7}},      // the top-right corner
        {{0.5f, 1}, {0.5f, 1}, {0, 0, 2, 1}, {0, 4.5f, 7}},   // hanging from the top edge by its top
        {{0.5f, 1}, {0.5f, 1}, {1, -1, 2, 1}, {1, 3.5f, 7}},  // and moved by the rect's x and y
        {{0, 0}, {0, 0}, {0, 0, 2, 4}, {-2, -3, 7}},          // standing on the corner by its own corner
    };
    engine::World world;
    for (const Case& c : cases) {
        engine::GameObject& go = world.MainScene().CreateGameObject("Rect");
        // Starts away from every expected x and y, so an axis left unset would show. The z of 7
        // also differs from the corners' 1, which proves that it is kept and not copied from them.
        go.transform().SetPosition({9, 9, 7});
        auto& element = go.AddComponent<ui::Rect3DOverlayUIElement>();
        element.Anchor = c.anchor;
        element.Pivot = c.pivot;
        element.RectTransform = c.rect;
        element.UpdatePositionInWorldRect({-3, 5, 1}, {3, -5, 1});
        const engine::Vector3 p = go.transform().Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

TEST(FloatingBubble, BorderPointsNeverRepeatTheLastBorderAndStayHalfTheBubbleInside) {
    RewardsTestWorld w(MoneyLevel());
    ui::Floating3DRewardedMoneyBubbleUIElement& bubble = w.MoneyBubble();
    // Top-left has the smaller x and the larger y, so the inset is added to t.x and b.y but
    // subtracted from b.x and t.y in the checks below.
    const engine::Vector3 t = ui::Floating3DItemOverlayUIsHandler::ViewportTopLeft();
    const engine::Vector3 b = ui::Floating3DItemOverlayUIsHandler::ViewportBottomRight();
    const float h = bubble.EdgeInset();
    ASSERT_GT(h, 0.f);
    ASSERT_LT(t.x, b.x);
    ASSERT_GT(t.y, b.y);
    std::set<ui::Edges> seen;
    // Starts from the border the bubble touched last, so even the first draw is held to the rule
    // against repeating.
    ui::Edges last = bubble.LastContactEdge();
    for (int i = 0; i < 400; ++i) {
        // Each draw also updates the last contact edge, which is why the edge is read after the
        // point.
        const engine::Vector3 p = bubble.GetRandomPointOnEdgesOfRectangle();
        const ui::Edges edge = bubble.LastContactEdge();
        ASSERT_NE(edge, last) << "draw " << i;
        seen.insert(edge);
        last = edge;
        const float eps = 1e-4f;
        EXPECT_NEAR(p.z, b.z, eps);
        EXPECT_GE(p.x, t.x + h - eps);
        EXPECT_LE(p.x, b.x - h + eps);
        EXPECT_GE(p.y, b.y + h - eps);
        EXPECT_LE(p.y, t.y - h + eps);
        // The range checks above hold for every point. This adds that the point really lies on the
        // border it names: with a left side at -3 and an inset of 0.5, a Left point needs x =
        // -2.5.
        switch (edge) {
            case ui::Edges::Left:
                EXPECT_NEAR(p.x, t.x + h, eps);
                break;
            case ui::Edges::Right:
                EXPECT_NEAR(p.x, b.x - h, eps);
                break;
            case ui::Edges::Top:
                EXPECT_NEAR(p.y, t.y - h, eps);
                break;
            case ui::Edges::Bottom:
                EXPECT_NEAR(p.y, b.y + h, eps);
                break;
            case ui::Edges::None:
                ADD_FAILURE();
                break;
        }
    }
    // A draw that ignored one border could still satisfy everything in the loop, so all four have
    // to turn up within the 400 draws.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(FloatingBubble, KeepsFloatingFromBorderToBorderWhileTheGameClockIsStopped) {
    RewardsTestWorld w(MoneyLevel());
    ui::Floating3DRewardedMoneyBubbleUIElement& bubble = w.MoneyBubble();
    // Game deltas are zero from here on, so any movement has to come from unscaled time.
    w.World().Time().SetTimeScale(0.f);
    std::vector<ui::Edges> borders;
    engine::Vector3 last = bubble.transform().Position();
    float travelled = 0;
    // 1200 single frames, which is 20 s at 60 frames per second. Stepping one at a time lets the
    // loop catch each change of border.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const ui::Edges before = bubble.LastContactEdge();
        w.Game().RunFrames(1);
        if (bubble.LastContactEdge() != before) borders.push_back(bubble.LastContactEdge());
        const engine::Vector3 now = bubble.transform().Position();
        // Adds up the length of each frame's step, since the distance between start and end would
        // shrink whenever the bubble turns back.
        travelled += std::sqrt(glm::dot(now - last, now - last));
        last = now;
    }
    // 20 s at one world unit per second, legs one after another across a rectangle a few units wide.
    EXPECT_NEAR(travelled, 20.f, 2.f);
    EXPECT_GE(borders.size(), 3u);
    for (size_t i = 1; i < borders.size(); ++i) EXPECT_NE(borders[i], borders[i - 1]);
}

TEST(DescriptionBanner, ShowsTheMiniGameDescriptionAtEveryLevelStartAndHidesInTheChestRoom) {
    RewardsTestWorld::Setup setup;
    setup.descriptions = true;
    setup.keysHeld = 2;
    RewardsTestWorld w(setup);
    ASSERT_TRUE(OverlayOpen(OverlayTypes::MiniGameDescriptionOverlayUI));
    engine::GameObject* banner = w.World().Find("Banner");
    ASSERT_NE(banner, nullptr);
    // The text and the banner are looked up once, while both are active, and the same objects are
    // checked again in and after the room.
    const auto* text = banner->transform().Find("DescriptionText")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), core::LevelManager::Session().GameDescription());
    EXPECT_FALSE(text->GetText().empty());

    ASSERT_TRUE(w.WaitForKeyBubble());
    w.TapBubble(w.KeyBubble());  // the third key: the chest room opens
    // Hiding switches off the text and the graphic, so the banner's components are tested here and
    // not whether its overlay is open.
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_FALSE(banner->GetComponent<engine::Graphic>()->IsEnabled());
    // Calls the handler directly, so the test does not have to spend the keys first to bring up
    // the button. One second then covers the half-second swap back.
    w.Room().OnNoThanksClicked();
    w.Game().RunFor(1.0);
    EXPECT_TRUE(text->IsEnabled());
    EXPECT_TRUE(banner->GetComponent<engine::Graphic>()->IsEnabled());
}

TEST(DescriptionBanner, StaysClosedWhenDescriptionsAreOff) {
    RewardsTestWorld w;
    EXPECT_FALSE(OverlayOpen(OverlayTypes::MiniGameDescriptionOverlayUI));
    // Find skips inactive objects, so null is the expected result even though the scene may
    // contain the banner.
    EXPECT_EQ(w.World().Find("Banner"), nullptr) << "inactive";
}

}  // namespace
}  // namespace tidepool::testing

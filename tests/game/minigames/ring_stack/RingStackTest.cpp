// Ring Stack on the whole start-up scene: building a variant, the drop rules, the input lock and the
// tutorial hand, rings in flight, the victory and its timing, and the layouts' validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/ExpectAssetError.h"
#include "tests/game/TutorialHandCheck.h"
#include "tests/game/minigames/ring_stack/RingStackPlay.h"

namespace tidepool::minigames::ring_stack::testing {
namespace {

using enum RingColors;
using Colors = std::vector<RingColors>;

// Asks the rings themselves rather than the poles, so a ring counts even when it is in flight
// between two poles. The search starts at the manager's game object and stops at the first
// selected ring.
bool AnyRingSelected(const RingStackPlay& play) {
    for (const RingController* ring : play.Manager().gameObject().GetComponentsInChildren<RingController>())
        if (ring->IsSelected()) return true;
    return false;
}

// Returns indexes into the current level's poles in ascending order. Comparing the whole list with
// a literal such as {3} proves both that pole 3 shows its ghost and that no other pole does.
std::vector<int> PolesShowingAGhost(const RingStackPlay& play) {
    std::vector<int> poles;
    for (size_t i = 0; i < play.Level().LevelPoles().size(); ++i)
        if (play.Level().LevelPoles()[i]->IsGhostShown()) poles.push_back(static_cast<int>(i));
    return poles;
}

TEST(RingStackTest, ActivationSwitchesOnTheVariantsLevelWrappingPastTheLast) {
    const auto& shipped = *ShippedLayouts();
    // The cases below rest on this count: with three levels, variant 3 wraps to 3 % 3 = 0 and
    // variant 5 to 5 % 3 = 2. It also keeps every c.level within the vector.
    ASSERT_EQ(shipped.levels.size(), 3u);
    struct Case {
        int variant;
        size_t level;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{5, 2}}) {
        // A new play per case builds the start-up scene again, so no level, ring or error count
        // carries over from the previous variant.
        RingStackPlay play(c.variant);
        RingStackMiniGameManager& manager = play.Manager();
        ASSERT_EQ(manager.CurrentLevel(), manager.Levels()[c.level].get()) << "variant " << c.variant;
        // Checks every level, not just the chosen one: exactly one may be active in the hierarchy,
        // or poles of another variant would appear as well.
        for (size_t i = 0; i < manager.Levels().size(); ++i)
            EXPECT_EQ(manager.Levels()[i]->gameObject().ActiveInHierarchy(), i == c.level)
                << "variant " << c.variant;
        const RingStackLevelLayout& authored = shipped.levels[c.level];
        ASSERT_EQ(play.Level().LevelPoles().size(), authored.poles.size());
        for (size_t i = 0; i < authored.poles.size(); ++i) {
            // Both lists run from the bottom ring to the top one, so this checks the stacking
            // order as well as which colours are present.
            EXPECT_EQ(play.Colors(static_cast<int>(i)), authored.poles[i].rings) << "variant " << c.variant;
            EXPECT_EQ(play.Pole(static_cast<int>(i)).MaxCapacity(), authored.poles[i].maxCapacity);
        }
        EXPECT_TRUE(manager.MoveEnabled());
        EXPECT_FALSE(manager.PolesAllClean());
        EXPECT_FALSE(manager.HideRestartButton());
        EXPECT_FALSE(manager.HasOwnRestartSystem());
        EXPECT_EQ(manager.MiniGameCanvas(), nullptr);
        EXPECT_TRUE(core::LevelManager::Session().HasSession());
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

TEST(RingStackTest, ShippedLevelsCanBeReachedOnScreen) {
    for (int variant = 0; variant < 3; ++variant) {
        RingStackPlay play(variant);
        const engine::ScreenInfo& screen = play.World().Screen();
        for (int i = 0; i < static_cast<int>(play.Level().LevelPoles().size()); ++i) {
            // Casts at the same point that PressAndDrag presses. The first thing hit has to be the
            // pole's own object, because a ring or a nearer pole in front would take the press
            // instead.
            const engine::RaycastResult hit =
                play.World().System<engine::EventSystem>().Raycast(play.PressPoint(i));
            EXPECT_EQ(hit.gameObject.get(), &play.Pole(i).gameObject())
                << "variant " << variant << " pole " << i;
            // The finger stays kFingerOffsetPixels away from the ring it carries, so a control
            // point that is on screen is not enough: the shifted finger position must be inside
            // the screen too.
            const engine::Vector2 carry = play.CarryPoint(i);
            EXPECT_TRUE(carry.x > 0 && carry.x < screen.width && carry.y > 0 && carry.y < screen.height)
                << "variant " << variant << " pole " << i;
        }
    }
}

// Each case checks the same decision three times: while the ring is held (target pole and ghost),
// at the moment of letting go, and once everything is at rest. The five poles stand at x = -3,
// -1.5, 0, 1.5 and 3.
TEST(RingStackTest, ARingLandsOnAnEmptyPoleOrOnItsColourWithRoomAndGoesHomeFromAnywhereElse) {
    // The green ring on top of pole 0 is carried over each pole in turn.
    const auto layouts = OneLevel(
        {{{}, 3, {Pink, Green}}, {{}, 3, {Green}}, {{}, 2, {Green, Green}}, {{}, 1, {}}, {{}, 3, {Pink}}});
    struct Case {
        int over;
        bool lands;
        const char* what;
    };
    // Traced for the green ring: pole 1 holds one of three with green on top, so it accepts. Pole
    // 2 matches but holds two of two. Pole 3 is empty with one slot, pole 4 has pink on top, and
    // pole 0 is where the ring came from.
    for (const Case c : {Case{1, true, "its colour with room"}, Case{2, false, "its colour, full"},
                         Case{3, true, "an empty pole of one slot"}, Case{4, false, "another colour"},
                         Case{0, false, "its own pole"}}) {
        RingStackPlay play(0, layouts);
        RingController& ring = *play.Pole(0).TopRing();
        // Taken before the press, as the ring leaves this position once it is picked up. The
        // refused cases compare against it without a tolerance.
        const engine::Vector3 home = ring.transform().Position();
        // For the case of pole 0 this list still includes the green ring, which is what the pole
        // must hold again after the ring returns.
        const Colors before = play.Colors(c.over);

        play.PressAndDrag(0, play.CarryPoint(c.over));
        // The ring follows the finger over several frames instead of jumping to it, so it gets
        // half a second to arrive and choose its target.
        play.RunFor(0.5);
        EXPECT_TRUE(ring.IsSelected() && !ring.IsReleased()) << c.what;
        // Over a pole that refuses it, the ring targets its source pole and no ghost is shown, not
        // even on the source.
        EXPECT_EQ(ring.TargetPole(), &play.Pole(c.lands ? c.over : 0)) << c.what;
        EXPECT_EQ(PolesShowingAGhost(play), c.lands ? std::vector<int>{c.over} : std::vector<int>{})
            << c.what;
        if (c.lands) {
            EXPECT_EQ(play.Pole(c.over).GhostRing()->transform().Position(),
                      play.Pole(c.over).PossibleTransform()->Position())
                << c.what;
        }

        play.Up(play.CarryPoint(c.over));
        EXPECT_TRUE(PolesShowingAGhost(play).empty()) << "let go, the ghost goes: " << c.what;
        // The checks below read resting positions and stacks, so they mean nothing while a ring
        // still moves. RunUntilSettled gives up after 5 * 60 = 300 frames and returns false.
        ASSERT_TRUE(play.RunUntilSettled()) << c.what;
        EXPECT_TRUE(play.Manager().MoveEnabled()) << c.what;
        if (c.lands) {
            Colors after = before;
            after.push_back(Green);
            EXPECT_EQ(play.Colors(c.over), after) << c.what;
            EXPECT_EQ(play.Colors(0), Colors{Pink}) << c.what;
            EXPECT_EQ(ring.CurrentPole(), &play.Pole(c.over));
            // Slots count from zero, so the number of rings already there is the index of the new
            // one: 1 on pole 1, which held one green ring, and 0 on the empty pole 3.
            const float slot = ShippedLayouts()->look.SlotHeight(static_cast<int>(before.size()));
            EXPECT_EQ(ring.transform().Position(),
                      play.Pole(c.over).transform().Position() + engine::Vector3(0, slot, 0))
                << c.what;
        } else {
            EXPECT_EQ(play.Colors(0), (Colors{Pink, Green})) << c.what;
            EXPECT_EQ(play.Colors(c.over), before) << c.what;
            EXPECT_EQ(ring.transform().Position(), home) << "back exactly where it was: " << c.what;
        }
    }
}

TEST(RingStackTest, NothingCanBePickedUpUntilTheCarriedRingHasLanded) {
    RingStackPlay play(0);
    // Held by reference from before the move, because pole 0 has a different top ring, or none,
    // once this one has landed elsewhere.
    RingController& first = *play.Pole(0).TopRing();
    play.Carry(0, 2);
    ASSERT_TRUE(first.IsReleased());
    // Selected covers the glide and landing covers the drop, so the loop ends when the ring is at
    // rest. The attempts come at counts 0, 15, 30 and 45, and each one runs frames of its own on
    // top of the loop's.
    for (int frame = 0; frame < 60 && (first.IsSelected() || first.IsLanding()); ++frame) {
        // A press on another pole at any moment of the glide or the drop picks nothing up.
        if (frame % 15 == 0) {
            play.PressAndDrag(1, play.CarryPoint(2));
            play.Up(play.CarryPoint(2));
        }
        EXPECT_FALSE(play.Pole(1).IsSelected());
        EXPECT_FALSE(play.Pole(1).TopRing()->IsSelected());
        EXPECT_FALSE(play.Manager().MoveEnabled());
        play.Frame();
    }
    // The lock must also open again: moves are allowed once the ring is down, and pole 1 still has
    // all four rings in their order.
    ASSERT_TRUE(play.RunUntilSettled());
    EXPECT_EQ(play.Colors(1), (Colors{Green, Green, Green, Pink})) << "the pink ring never moved";
    EXPECT_EQ(play.Colors(2), Colors{Green});
    EXPECT_TRUE(play.Manager().MoveEnabled());
}

TEST(RingStackTest, TutorialHandShowsAfterTwoSecondsAndEndsOnTheFirstPressOfAnyPole) {
    RingStackPlay play(0);
    ui::TutorialHandOverlayUI* hand = tidepool::testing::ExpectHandShowsAfterTwoSeconds(play);
    // The hand is dereferenced below, so the test stops here if the helper returned none.
    ASSERT_NE(hand, nullptr);

    // The empty pole has nothing to pick up, but the press still ends the hand.
    play.Down(play.PressPoint(2));
    EXPECT_TRUE(play.Manager().IsTutorialFinished());
    EXPECT_FALSE(hand->IsHandShown());
    EXPECT_FALSE(AnyRingSelected(play));
    play.Up(play.PressPoint(2));
    // Longer than the two seconds the hand first waited, so a wait that started afresh after the
    // press would bring it back within this time.
    play.RunFor(3);
    EXPECT_FALSE(hand->IsHandShown());
}

// A ring once let go belongs to its glide: while it is still the source pole's top ring, neither a new
// drag on that pole nor a second finger may steer it or drop it elsewhere.
TEST(RingStackTest, OnlyTheFingerThatPickedARingUpSteersItAndOnlyUntilItLetsGo) {
    // Poles 2 and 3 are both empty and both accept green, so the pole where the ring ends up shows
    // which finger steered it. Pole 1 is topped with pink and refuses it.
    const auto layouts = OneLevel({{{}, 3, {Pink, Green}}, {{}, 3, {Pink}}, {{}, 3, {}}, {{}, 3, {}}});
    // A point 150 pixels off the carry point of pole 1, well away from the pole the ring was
    // released towards. It is computed from the play passed in, as each block below builds its own
    // scene.
    const auto sideways = [](const RingStackPlay& play) {
        return play.CarryPoint(1) + engine::Vector2{0, 150};
    };

    {
        SCOPED_TRACE("the same finger again, during the glide");
        RingStackPlay play(0, layouts);
        RingController& ring = *play.Pole(0).TopRing();
        play.PressAndDrag(0, play.CarryPoint(2));
        // Let go as soon as the ring chose pole 2, while it is still far from it: a long glide.
        for (int i = 0; i < 60 && ring.TargetPole() != &play.Pole(2); ++i) play.Frame();
        // The loop above also ends after 60 frames without a choice, so this confirms that the
        // ring really chose pole 2 before it is let go.
        ASSERT_EQ(ring.TargetPole(), &play.Pole(2));
        play.Up(play.CarryPoint(2));
        const engine::Vector3 over = play.Pole(2).ControlTransform().Position();
        // Makes sure some glide is left. If the ring were already above pole 2, the loop below
        // could end before the finger had tried to steer it.
        ASSERT_GT(engine::Vec3::Distance(ring.transform().Position(), over), 0.2f);

        // The finger comes back to the source pole and keeps dragging about.
        play.Down(play.PressPoint(0));
        int frames = 0;
        // The finger swings 40 pixels to either side on alternate frames, so every frame brings a
        // real movement. The ring's goal must stay exactly the control point of pole 2 throughout.
        for (; frames < 40 && ring.IsSelected(); ++frames) {
            play.MoveFinger(sideways(play) + engine::Vector2{frames % 2 == 0 ? 40.f : -40.f, 0});
            EXPECT_EQ(ring.TargetMovementPosition(), over);
        }
        EXPECT_FALSE(ring.IsSelected())
            << "the ring arrived over pole 2 and is dropping while the finger drags";
        play.Up(sideways(play));
        ASSERT_TRUE(play.RunUntilSettled());
        EXPECT_EQ(play.Colors(2), Colors{Green});
        EXPECT_EQ(play.Colors(0), Colors{Pink});
        EXPECT_TRUE(play.Manager().MoveEnabled());
    }
    {
        SCOPED_TRACE("a second finger while the first carries");
        RingStackPlay play(0, layouts);
        RingController& ring = *play.Pole(0).TopRing();
        // Pointer 0 takes the ring to pole 3 and stays down. Pointer 1 then presses the same
        // source pole and drags towards pole 2, so two drags on one pole are under way at once.
        play.PressAndDrag(0, play.CarryPoint(3), 0);
        play.PressAndDrag(0, play.CarryPoint(2), 1);
        play.Up(play.CarryPoint(2), 1);
        EXPECT_FALSE(ring.IsReleased()) << "the second finger's release lets nothing go";
        play.RunFor(0.5);
        EXPECT_EQ(ring.TargetPole(), &play.Pole(3)) << "the ring still follows the first finger";
        EXPECT_EQ(PolesShowingAGhost(play), std::vector<int>{3});
        // Only now does the finger that picked the ring up let go, and the ring lands on that
        // finger's pole.
        play.Up(play.CarryPoint(3), 0);
        ASSERT_TRUE(play.RunUntilSettled());
        EXPECT_EQ(play.Colors(3), Colors{Green});
        EXPECT_TRUE(play.Colors(2).empty());
        EXPECT_TRUE(play.Manager().MoveEnabled());
    }
}

TEST(RingStackTest, MovesPulseOnPickUpAndOnceMoreAfterTheDropStarts) {
    RingStackPlay play(0);
    for (const int to : {1, 2}) {  // back home from pole 1, then onto the empty pole 2
        // Cleared for each move, so that the count of two below belongs to this move alone.
        play.pulses.clear();
        RingController& ring = *play.Pole(0).TopRing();
        play.Carry(0, to);
        double dropStart = -1;
        // A dropStart of -1 means that the drop has not been seen yet. The loop ends on the first
        // frame that finds the ring landing, or after 120 frames, which the assertion below
        // reports.
        for (int i = 0; i < 120 && dropStart < 0; ++i) {
            if (ring.IsLanding()) dropStart = play.World().Time().Time();
            play.Frame();
        }
        ASSERT_GE(dropStart, 0);
        ASSERT_TRUE(play.RunUntilSettled());
        ASSERT_EQ(play.pulses.size(), 2u) << "to pole " << to;
        EXPECT_EQ(play.pulses[0].type, sdk::HapticTypes::MediumImpact);
        EXPECT_EQ(play.pulses[1].type, sdk::HapticTypes::Success);
        // The drop's frame is seen one frame after it began.
        EXPECT_NEAR(play.pulses[1].time - dropStart, RingController::kLandingHapticDelay, 1.0 / 60);
    }
}

// The tutorial runs from pole 1 to pole 2 because the default, 0 to 1, would show pink going onto
// green, which the rules refuse.
TEST(RingStackTest, TwoPolesOfOneColourPlayOnTheLastRingJoiningWinsAndTheLevelEndsOneAndAHalfSecondsLater) {
    // Pink is spread over two poles until the last move.
    RingStackPlay play(0, OneLevel({{{}, 3, {Pink}}, {{}, 3, {Pink, Green}}, {{}, 3, {}}}, 1, 2));
    std::vector<int> scored;
    std::vector<bool> finished;
    std::vector<bool> completed;
    long winFrame = -1;
    double winTime = -1;
    long finishedFrame = -1;
    // Declared after the play and the variables that the callbacks capture by reference, so it is
    // destroyed before them.
    engine::Subscriptions subs;
    subs +=
        core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { scored.push_back(amount); });
    // The frame number is stored inside the callback, so the later comparison with winFrame is
    // exact however many frames the test runs in between.
    subs += play.Manager().Finished.Subscribe([&](bool ok) {
        finished.push_back(ok);
        finishedFrame = play.World().Time().FrameCount();
    });
    subs += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });
    const int scoreAtStart = core::LevelManager::Session().Score();

    play.Move(1, 2);
    EXPECT_EQ(play.Colors(2), Colors{Green});
    // Clean poles alone do not win. After this move the poles hold pink, pink and green: each has
    // a single colour, but one colour is still split between two poles.
    EXPECT_TRUE(play.Manager().PolesAllClean()) << "every pole has one colour";
    EXPECT_FALSE(play.Manager().IsLevelCompleted()) << "but pink is on two poles";
    EXPECT_TRUE(play.Manager().MoveEnabled());

    RingController& last = *play.Pole(1).TopRing();
    play.Carry(1, 0);
    // Carry has already caused the pick-up pulse. Clearing here keeps it out of the medium impacts
    // counted for the victory show.
    play.pulses.clear();
    for (int i = 0; i < 120 && winFrame < 0; ++i) {
        play.Frame();
        if (!play.Manager().IsLevelCompleted()) continue;
        winFrame = play.World().Time().FrameCount();
        winTime = play.World().Time().Time();
    }
    ASSERT_GE(winFrame, 0);
    // Read on the frame the win is seen, before the hop begins, as the base height for both the
    // hop and the return.
    const float rest = last.transform().Position().y;
    EXPECT_EQ(play.Colors(0), (Colors{Pink, Pink}));
    EXPECT_TRUE(play.Colors(1).empty()) << "an empty pole is clean and has no colour";
    EXPECT_FALSE(play.Manager().MoveEnabled()) << "locked for good";

    // The victory show: poles with rings jump, the empty one dances, every ring hops 4 up and back.
    play.Frame();
    EXPECT_TRUE(play.Pole(0).Animator()->GetCurrentAnimatorStateInfo(0).IsName("FinishJump"));
    EXPECT_TRUE(play.Pole(1).Animator()->GetCurrentAnimatorStateInfo(0).IsName("FinishDance"));
    EXPECT_TRUE(play.Pole(2).Animator()->GetCurrentAnimatorStateInfo(0).IsName("FinishJump"));
    float highest = rest;
    for (int i = 0; i < 12; ++i) {
        play.Frame();
        highest = std::max(highest, last.transform().Position().y);
    }
    // The height is sampled once a frame, so the exact peak may fall between two samples. The
    // tolerance allows for that.
    EXPECT_NEAR(highest - rest, RingController::kVictoryHopHeight, 0.05f);

    // Nothing can be picked up during the show.
    play.PressAndDrag(2, play.CarryPoint(1));
    play.Up(play.CarryPoint(1));
    EXPECT_FALSE(AnyRingSelected(play));
    EXPECT_FALSE(play.Pole(2).IsSelected());

    // With the 1 + 12 frames above, this brings the count to at least 73 after the win, just past
    // the 72 at which Finished is due.
    play.RunFor(1.0);
    EXPECT_NEAR(last.transform().Position().y, rest, 1e-4f) << "back where it was";
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(finishedFrame - winFrame, 72) << "1.2 s at 60 frames a second";
    int mediumPulses = 0;
    for (const auto& pulse : play.pulses) {
        // The half second of pulses plus 0.05 s of slack, which is three frames.
        EXPECT_LT(pulse.time - winTime, 0.55);
        mediumPulses += pulse.type == sdk::HapticTypes::MediumImpact ? 1 : 0;
    }
    EXPECT_GE(mediumPulses, 4) << "a train of medium impacts for half a second";

    // Adds 36 frames for at least 109 since the win, beyond the 90 that make one and a half
    // seconds, so the session must have completed and its popup must be open.
    play.RunFor(0.6);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(ui::UIManager::ActivePopupType(), ui::PopupTypes::LevelEndPopup);
    EXPECT_TRUE(scored.empty()) << "Ring Stack pays no money during play";
    EXPECT_EQ(core::LevelManager::Session().Score(), scoreAtStart);
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(RingStackTest, TheRestartButtonStaysAndReloadsTheLevelEvenWithARingInTheAir) {
    RingStackPlay play(0);
    auto* panel = ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsRestartButtonShown());
    std::vector<bool> completed;
    engine::Subscription completion =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });

    // Changes the level first, so that finding the authored rings after the restart proves a
    // reload.
    play.Move(0, 2);
    // A reference that tests false once its object is destroyed, which makes it possible to ask
    // about the old manager after the restart.
    engine::Ref<RingStackMiniGameManager> first(&play.Manager());
    play.PressAndDrag(1, play.CarryPoint(0));
    ASSERT_TRUE(play.Pole(1).IsSelected());
    const engine::Button& restart =
        *panel->transform().Find("Menu/RestartButton")->gameObject().GetComponent<engine::Button>();
    const engine::Vector2 at = restart.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // A second pointer presses the button while pointer 0 still holds the ring in the air.
    play.Down(at, 1);
    play.Up(at, 1);
    // The first finger lets go only after the restart, so its release reaches a level in which it
    // picked nothing up. The fresh level must ignore it.
    play.Up(play.CarryPoint(0));

    EXPECT_FALSE(first) << "the old copy is gone";
    EXPECT_TRUE(completed.empty()) << "a restart completes nothing";
    const auto& authored = ShippedLayouts()->levels[0].poles;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(play.Colors(i), authored[static_cast<size_t>(i)].rings);
    EXPECT_TRUE(play.Manager().MoveEnabled());
    play.Move(0, 2);
    EXPECT_EQ(play.Colors(2), Colors{Green}) << "and the fresh level plays";
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

// Writes a layouts file with the shipped look and one variant, and loads it.
RingStackLayouts LoadWithVariant(const nlohmann::json& variant) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "ring_stack_layouts";
    std::filesystem::create_directories(folder);
    nlohmann::json layouts;
    // Starts from the shipped file to keep its look valid, then replaces only the list of
    // variants, so an error can come only from the variant under test.
    std::ifstream(RingStackLayouts::DefaultPath()) >> layouts;
    layouts["variants"] = nlohmann::json::array({"variant.json"});
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // completely written before Load reads them. Every call overwrites the same two files.
    std::ofstream(folder / "layouts.json") << layouts.dump();
    std::ofstream(folder / "variant.json") << variant.dump();
    return RingStackLayouts::Load(folder / "layouts.json");
}

TEST(RingStackTest, LayoutsNameTheFileAndFieldOfWhatCannotBePlayed) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "controlHeight": 2.6, "tutorial": {"from": 0, "to": 1},
        "poles": [ {"position": [-1, 0, 0], "maxCapacity": 2, "rings": ["Pink", "Green"]},
                   {"position": [1, 0, 0], "maxCapacity": 2, "rings": []} ] })");
    // The unbroken variant must load first. Otherwise the cases below could fail for a reason
    // other than the one change each of them makes.
    EXPECT_EQ(LoadWithVariant(good).levels.at(0).poles.at(0).rings, (Colors{Pink, Green}));

    // The pointer is a JSON pointer to the value to replace. A null value means that the array
    // element there is removed instead.
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // Each entry breaks one rule of the good variant. Three rings exceed a capacity of 2, for
    // example, and a tutorial from pole 1 to pole 0 starts at a pole without rings.
    const Case cases[] = {
        {"/poles/1", nullptr, "poles: a level needs at least two poles"},
        {"/poles/1/maxCapacity", 0, "poles[1].maxCapacity: must be 1 or more"},
        {"/poles/0/rings", {"Pink", "Green", "Pink"}, "poles[0].rings: more rings than maxCapacity"},
        {"/poles/0/rings/0", "Blue", "poles[0].rings[0]: not a ring colour"},
        {"/poles/0/rings/0", "None", "poles[0].rings[0]: not a ring colour"},
        {"/tutorial/to", 0, "tutorial: must go from one pole of the level to another"},
        {"/tutorial", {{"from", 1}, {"to", 0}}, "tutorial: must show a move the rules allow"},
        {"/controlHeight", 0.9, "controlHeight: must clear the top of every pole"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the changes never add up.
        nlohmann::json broken = good;
        const nlohmann::json::json_pointer at(c.pointer);
        if (c.value.is_null()) {
            // For "/poles/1" the parent is the poles array and the last part, "1", becomes the
            // index to erase, which leaves one pole. The last part must be a number, as std::stoul
            // throws on anything else.
            broken.at(at.parent_pointer()).erase(std::stoul(at.back()));
        } else {
            broken[at] = c.value;
        }
        // The expected error names the variant's own file, not layouts.json that lists it,
        // together with the field and the rule it breaks.
        tidepool::testing::ExpectAssetError([&] { LoadWithVariant(broken); }, "variant.json", c.message);
    }
}

}  // namespace
}  // namespace tidepool::minigames::ring_stack::testing

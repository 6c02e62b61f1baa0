// Sun Bed Sorting on the whole start-up scene: building a variant (wrapping past the last), taking places
// while dragging, the group check and its money, the win and its timing, the follow modes, one finger at a
// time, and the content's validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Subscription.h"
#include "game/core/GameDataManager.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/sun_bed_sorting/InputContainer.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/ExpectAssetError.h"
#include "tests/game/minigames/sun_bed_sorting/SunBedSortingPlay.h"

namespace tidepool::minigames::sun_bed_sorting::testing {
namespace {

using enum ObjectToSortType;
using Layout = std::vector<ObjectToSortType>;

// Lists the indices in ascending order, the same order FreePlaces uses, so the tests can compare
// the two vectors with == and a ghost on an occupied place fails just as a missing one does.
std::vector<int> PlacesShowingAGhost(const SunBedSortingPlay& play) {
    std::vector<int> places;
    for (int i = 0; i < kPlaceCount; ++i)
        if (play.Place(i).IsGhostShown()) places.push_back(i);
    return places;
}

// Works on a plain layout rather than on the scene, so it gives the expected answer independently
// of what the places themselves show. A layout without an Empty entry gives an empty vector.
std::vector<int> FreePlaces(const Layout& layout) {
    std::vector<int> places;
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] == Empty) places.push_back(static_cast<int>(i));
    return places;
}

// The extra 0.05 s puts the next pulse clearly past the gap. Waiting for exactly the gap would
// leave the result to rounding of the frame times.
double VibrationManagerGap() {
    return core::VibrationManager::kPulseGap + 0.05;
}

// Looks at layer 0 only. The callers run at least two frames between the action and this question,
// so that the animator has had time to enter the new state.
bool IsInState(const ObjectToSort& item, std::string_view state) {
    return item.ModelAnimator()->GetCurrentAnimatorStateInfo(0).IsName(state);
}

TEST(SunBedSortingTest, ActivationBuildsTheVariantsLevelAndWrapsPastTheLastOneInsteadOfReadingBeyondIt) {
    const auto& shipped = *ShippedContent();
    ASSERT_EQ(shipped.levels.size(), 3u);
    struct Case {
        int variant;
        int level;
    };
    // With three levels, variant 3 comes back to level 0 and variant 7 to level 1 (7 - 2 * 3). The
    // 7 is needed because a fallback that simply chose level 0 would also pass for 3.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{7, 1}}) {
        SunBedSortingPlay play(c.variant);
        SunBedSortingController& controller = play.Controller();
        EXPECT_EQ(controller.PlayedLevel(), c.level) << "variant " << c.variant;
        const auto& authored = shipped.levels[static_cast<size_t>(c.level)].levelObjects;
        EXPECT_EQ(play.Layout(), Layout(authored.begin(), authored.end())) << "variant " << c.variant;
        // At rest the ghosts mark exactly the free places. The drag test below shows the one
        // exception, the reserved place under a dragged item.
        EXPECT_EQ(PlacesShowingAGhost(play), FreePlaces(play.Layout())) << "variant " << c.variant;
        int items = 0;
        for (int i = 0; i < kPlaceCount; ++i) {
            const ObjectToSort* item = play.ItemAt(i);
            if (!item) continue;
            ++items;
            // ItemAt goes from place to item and this goes back from item to place. Both
            // directions must agree, because dragging updates the two ends together.
            EXPECT_EQ(item->TriggeredObjectPlace(), &play.Place(i));
            EXPECT_EQ(item->transform().Position(), play.Place(i).ObjectPlacePivot()->Position());
            EXPECT_EQ(item->ObjectRenderer()->GetMaterial(), controller.GetMaterials().Of(item->Type()));
            EXPECT_FALSE(item->IsPlacedRight()) << "no shipped level starts with a bed done";
        }
        // Counting the items found on places and comparing with the controller's list catches an
        // item that was created but stands on no place, which the loop above would never see.
        EXPECT_EQ(static_cast<int>(controller.ObjectToSorts().size()), items);
        // True just for variants 3 and 7. Comparing it with Contains checks both directions:
        // variant 7 must log "no level 7, playing level 1", and variants 0 to 2 must not log such
        // a line.
        const bool wrapped = c.variant != c.level;
        EXPECT_EQ(play.game.Log().Contains("Sun Bed Sorting: no level " + std::to_string(c.variant) +
                                           ", playing level " + std::to_string(c.level)),
                  wrapped);
        // Wrapping is reported in the log but does not count as an error, so this holds for the
        // wrapped variants too.
        EXPECT_EQ(play.game.ErrorCount(), 0);

        SunBedSortingMiniGameManager& manager = play.Manager();
        EXPECT_TRUE(manager.HideRestartButton());
        EXPECT_FALSE(manager.HasOwnRestartSystem());
        EXPECT_EQ(manager.MiniGameCamera(), controller.MiniGameCamera());
        ASSERT_NE(manager.MiniGameCanvas(), nullptr);
        EXPECT_EQ(manager.MiniGameCanvas(), controller.MiniGameCanvas());
        EXPECT_TRUE(core::LevelManager::Session().HasSession());
        // The manager only states that the button should be hidden. Asking the panel as well shows
        // that the wish reached the UI.
        auto* panel = ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->IsRestartButtonShown());
    }
}

TEST(SunBedSortingTest, EveryItemAndPlaceOfTheShippedLevelsIsOnScreenAndAPressOnAnItemPicksThatItem) {
    for (int variant = 0; variant < 3; ++variant) {
        SunBedSortingPlay play(variant);
        const engine::ScreenInfo& screen = play.game.World().Screen();
        for (int i = 0; i < kPlaceCount; ++i) {
            const engine::Vector2 point = play.PlacePoint(i);
            // The margin is 20 on three sides and 200 at the high end of y, so a point that is
            // technically on screen but close to an edge still fails.
            EXPECT_TRUE(point.x > 20 && point.x < screen.width - 20 && point.y > 20 &&
                        point.y < screen.height - 200)
                << "variant " << variant << " place " << i;
        }
        for (int i = 0; i < kPlaceCount; ++i) {
            ObjectToSort* item = play.ItemAt(i);
            if (!item) continue;
            play.Down(play.ItemPoint(i));
            EXPECT_TRUE(item->IsOnDrag()) << "variant " << variant << " place " << i;
            // Released where it was pressed, the item goes back to its own place, so the layout is
            // unchanged for the remaining items. The half second lets it settle before the next
            // press.
            play.Up(play.ItemPoint(i));
            play.RunFor(0.5);
        }
    }
}

// Qa: bed 0 (places 0-2, the furthest) holds Red Blue Red, bed 1 (3-5) Blue Red Blue, beds 2 and 3 are free.
TEST(SunBedSortingTest,
     ADraggedItemTakesEveryFreePlaceItEntersKeepsOffOccupiedOnesAndDropsIntoTheLastItTook) {
    struct Case {
        std::vector<int> path;  // places the finger passes over after the press, in order
        int dropsInto;
        const char* what;
    };
    const Case cases[] = {
        {{7}, 7, "across the occupied place 4 into the free place 7"},
        {{4}, 1, "onto an occupied place: back home"},
        {{7, 10}, 10, "through the free place 7 on to the free place 10: the last one taken"},
        {{7, 4}, 7, "into 7, then back onto the occupied place 4: stays with 7"},
        {{}, 1, "no move at all: back home"},
    };
    for (const Case& c : cases) {
        // A new game for each path, since a drop changes the layout and the next path again
        // assumes a blue item on place 1 and free places from 6 on.
        SunBedSortingPlay play(0);
        ObjectToSort& item = *play.ItemAt(1);
        const SunBedSortingController::Materials& materials = play.Controller().GetMaterials();
        int checks = 0;
        // Subscribed after the level is built, so the check made at activation is not counted. The
        // subscription is declared after the counter it captures and is therefore destroyed before
        // it.
        engine::Subscription counting = play.Controller().ControlPlacements.Subscribe([&] { ++checks; });

        play.Down(play.ItemPoint(1));
        ASSERT_TRUE(item.IsOnDrag()) << c.what;
        EXPECT_TRUE(play.Place(1).IsGhostShown()) << "the place it will drop into shows: " << c.what;
        EXPECT_EQ(play.Place(1).GhostObject()->GetMaterial(), materials.ghostPlaceMat);
        engine::Vector2 at = play.ItemPoint(1);
        // Each leg starts where the previous one ended: {7, 10} moves from the item to 7 and then
        // from 7 to 10, without lifting the finger.
        for (const int over : c.path) {
            play.DragFinger(at, play.PlacePoint(over));
            at = play.PlacePoint(over);
        }
        EXPECT_EQ(item.TriggeredObjectPlace(), &play.Place(c.dropsInto)) << c.what;
        EXPECT_EQ(play.Place(c.dropsInto).objectToSort(), &item) << "reserved while dragged: " << c.what;
        EXPECT_EQ(play.Place(c.dropsInto).GhostObject()->GetMaterial(), materials.ghostPlaceMat) << c.what;
        // When the item is due back home, place 1 is still its reserved place, so the checks for a
        // vacated place apply only to the other cases. A vacated place shows its ghost in
        // ghostMat, while the reserved one uses ghostPlaceMat.
        if (c.dropsInto != 1) {
            EXPECT_EQ(play.Place(1).objectToSort(), nullptr) << "its old place is free: " << c.what;
            EXPECT_TRUE(play.Place(1).IsGhostShown()) << c.what;
            EXPECT_EQ(play.Place(1).GhostObject()->GetMaterial(), materials.ghostMat) << c.what;
        }
        EXPECT_EQ(checks, 0) << "no check while dragging: " << c.what;

        play.Up(at);
        EXPECT_FALSE(item.IsOnDrag());
        // The check runs within the release itself, before the item has glided into place. A drop
        // back home counts as well, although nothing has changed.
        EXPECT_EQ(checks, 1) << "every drop is checked: " << c.what;
        // The margin covers the last frame of the glide. After it the position is compared
        // exactly, so the glide has to end on the pivot itself and not merely near it.
        play.RunFor(ObjectToSort::kDropSeconds + 0.05);
        EXPECT_EQ(item.transform().Position(), play.Place(c.dropsInto).ObjectPlacePivot()->Position())
            << c.what;
        EXPECT_NEAR(item.ModelTransform()->LocalPosition().y, 0.f, 1e-5f)
            << "the model is down again: " << c.what;
        Layout expected(ShippedContent()->levels[0].levelObjects.begin(),
                        ShippedContent()->levels[0].levelObjects.end());
        // The target is free, so swapping amounts to moving: for 7, place 1 becomes Empty and
        // place 7 Blue. For 1 the entry is swapped with itself and the layout stays as authored.
        std::swap(expected[1], expected[static_cast<size_t>(c.dropsInto)]);
        EXPECT_EQ(play.Layout(), expected) << c.what;
        EXPECT_EQ(PlacesShowingAGhost(play), FreePlaces(expected)) << c.what;
        EXPECT_FALSE(item.IsPlacedRight());
        // The drop animation may already have given way to Idle by this time, so either state is
        // accepted.
        EXPECT_TRUE(IsInState(item, "Placed") || IsInState(item, "Idle")) << c.what;
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

TEST(SunBedSortingTest, PickUpDropAndEveryNewPlacePulseAndADroppedItemPlaysPlaced) {
    SunBedSortingPlay play(0);
    // The reference is taken before the move because ItemAt looks items up by place, and place 1
    // no longer leads to this item afterwards.
    ObjectToSort& item = *play.ItemAt(1);
    // Drops whatever was recorded while the level started, so the list compared at the end begins
    // with the pick-up.
    play.pulses.clear();
    const engine::Vector2 from = play.ItemPoint(1);
    play.Down(from);
    const engine::Vector3 model = item.ModelTransform()->Position();
    EXPECT_NEAR(model.y - item.transform().Position().y, ObjectToSort::kModelLift, 1e-5f)
        << "lifted while dragged";
    const engine::Vector2 to = play.PlacePoint(7);
    play.DragFinger(from, to);
    // Pulses closer than 0.1 s to each other collapse into one.
    play.RunFor(VibrationManagerGap());
    play.Up(to);
    play.RunFrames(3);
    EXPECT_TRUE(IsInState(item, "Placed"));
    // In order: the pick-up, the new place 7 and the drop. Place 4 lies on the way but is
    // occupied, so it is not taken and adds no pulse.
    EXPECT_EQ(play.PulseTypes(),
              (std::vector<sdk::HapticTypes>{sdk::HapticTypes::Selection, sdk::HapticTypes::LightImpact,
                                             sdk::HapticTypes::MediumImpact}));
}

// Beds of four: a bed with three red items and a blue one is not done, a bed with three green items and a
// free place is done at once, on the first check, and every bed pays once.
TEST(SunBedSortingTest, ThreeOfAColourAndNothingElseMakeABedDoneOnceForFiftyAndTheLastOneWinsASecondLater) {
    SunBedSortingPlay play(
        0, OneLevel({4, 4, 4}, {Red, Red, Red, Blue, Green, Green, Green, Empty, Blue, Blue, Empty, Empty}));
    // The session's score starts from the banked total and runs ahead of it until the level ends.
    // That is why the green bed's 50 shows in the session while this value is still without it.
    const int banked = core::GameDataManager::Score();
    EXPECT_EQ(core::LevelManager::Session().Score(), banked + 50) << "the green bed paid on the first check";
    EXPECT_FALSE(play.Group(0).IsDone()) << "a blue item among three red ones";
    EXPECT_TRUE(play.Group(1).IsDone());
    EXPECT_FALSE(play.Group(2).IsDone());
    play.RunFrames(2);
    for (const int place : {4, 5, 6}) {
        EXPECT_TRUE(play.ItemAt(place)->IsPlacedRight());
        EXPECT_TRUE(IsInState(*play.ItemAt(place), "Done"));
    }
    EXPECT_FALSE(play.ItemAt(0)->IsPlacedRight());

    // Neither a done item nor the sand picks anything up.
    for (const engine::Vector2 at : {play.ItemPoint(5), engine::Vector2{20, 40}}) {
        play.Down(at);
        // After each press the places are still all there and no item is being dragged, whether
        // the press hit a done item or missed the items altogether.
        EXPECT_EQ(play.Controller().ObjectPlaces().size(), 12u);
        for (const auto& item : play.Controller().ObjectToSorts()) EXPECT_FALSE(item->IsOnDrag());
        play.Up(at);
    }

    std::vector<int> scored;
    std::vector<bool> finished;
    std::vector<bool> completed;
    long finishedFrame = -1;
    engine::Subscriptions subs;
    // These handlers are attached after the first check, so the green bed's payment is not in the
    // list and only the two later ones are expected.
    subs +=
        core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { scored.push_back(amount); });
    subs += play.Manager().Finished.Subscribe([&](bool ok) {
        finished.push_back(ok);
        finishedFrame = play.game.World().Time().FrameCount();
    });
    subs += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });
    play.pulses.clear();
    // The blue item on 3 is the odd one in bed 0 (places 0-3) and the one missing in bed 2 (8-11,
    // with blue on 8 and 9). Moving it to 10 finishes both beds in one check, which is why two
    // payments arrive together.
    play.Carry(3, 10);
    // Read before any further frame is run, so it is the frame of the winning check and the delay
    // can be counted from it.
    const long winFrame = play.game.World().Time().FrameCount();
    EXPECT_TRUE(play.Controller().IsWon());
    EXPECT_EQ(scored, (std::vector<int>{50, 50})) << "the red and the blue bed; the green one paid already";
    // IsWon turns true at the check itself, while Finished is raised only after the delay. Code
    // that reacts to one must not assume the other.
    EXPECT_TRUE(finished.empty());

    play.RunFor(1.1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // At 60 frames a second the delay is 60 frames, with one frame of tolerance for where the wait
    // starts and ends.
    EXPECT_NEAR(static_cast<double>(finishedFrame - winFrame), 60.0, 1.0)
        << "one second after the winning check";
    // Finished does not yet end the session. By 1.7 s after the win the session has completed and
    // the end popup is up.
    play.RunFor(0.6);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(ui::UIManager::ActivePopupType(), ui::PopupTypes::LevelEndPopup);
    EXPECT_EQ(core::GameDataManager::Score(), banked + 150)
        << "the level banks 50 for each of its three beds";
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(SunBedSortingTest, ALevelThatStartsSortedPaysItsBedsAndIsWonAtOnceWithASuccessPulse) {
    // Beds 0 and 2 are done and pay 50 each, which gives the 100 below. Beds 1 and 3 are empty and
    // stay unpaid, but they do not prevent the win.
    SunBedSortingPlay play(0, OneLevel({3, 3, 3, 3}, {Red, Red, Red, Empty, Empty, Empty, Blue, Blue, Blue,
                                                      Empty, Empty, Empty}));
    EXPECT_EQ(core::LevelManager::Session().Score() - core::GameDataManager::Score(), 100);
    EXPECT_TRUE(play.Controller().IsWon());
    // The win falls within the construction of the level, before a test could listen for it, so
    // the pulse is looked up afterwards as the last one the haptics played.
    const sdk::LocalHaptics* haptics = play.game.Scene().haptics;
    ASSERT_NE(haptics, nullptr);
    ASSERT_GT(haptics->PulseCount(), 0);
    EXPECT_EQ(haptics->LastPulse(), sdk::HapticTypes::Success);
    std::vector<bool> completed;
    // Not too late to subscribe although the level is already won, because the completion follows
    // the winning check with a delay.
    engine::Subscription completion =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });
    play.RunFor(1.7);
    EXPECT_EQ(completed, std::vector<bool>{true});
}

TEST(SunBedSortingTest, QaIsWonInThreeMovesForAHundred) {
    SunBedSortingPlay play(0);
    const int banked = core::GameDataManager::Score();
    std::vector<int> scored;
    engine::Subscription scoring =
        core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { scored.push_back(amount); });
    // Bed 0 is now Red, free, Red and the blue item waits on 7. Nothing is paid, since two of a
    // colour with a gap do not make a bed done.
    play.Move(1, 7);
    // The red item from bed 1 fills the gap: bed 0 is Red Red Red and pays. Bed 1 keeps Blue,
    // free, Blue, so the level is not yet won.
    play.Move(4, 1);
    EXPECT_EQ(scored, std::vector<int>{50});
    EXPECT_TRUE(play.Group(0).IsDone());
    EXPECT_FALSE(play.Controller().IsWon());
    // The parked blue item closes bed 1, which pays the second 50 and wins the level.
    play.Move(7, 4);
    EXPECT_EQ(scored, (std::vector<int>{50, 50}));
    EXPECT_TRUE(play.Controller().IsWon());
    // Long enough to pass the win delay and the end of the session, after which the money is in
    // the banked score.
    play.RunFor(2);
    EXPECT_EQ(core::GameDataManager::Score(), banked + 100);
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(SunBedSortingTest, TheFollowModeDecidesThePlaneADraggedItemSlidesIn) {
    const auto& qa = ShippedContent()->levels[0].levelObjects;
    for (const PositionSetType follow :
         {PositionSetType::StaticY, PositionSetType::StaticZ, PositionSetType::Free}) {
        // Beds and items are those of Qa and only the follow mode differs, so any difference in
        // where the item goes comes from the mode.
        SunBedSortingPlay play(0, OneLevel({3, 3, 3, 3}, qa, follow));
        ObjectToSort& item = *play.ItemAt(1);
        const engine::Vector3 start = item.transform().Position();
        const engine::Vector2 press = play.ItemPoint(1);
        // The distance on screen from the pressed point to the item's own position. It is measured
        // before the drag, since only Free has to preserve it.
        const engine::Vector2 offset = play.ScreenOf(start) - press;
        // The finger moves along both screen axes, so an item that follows only one of them ends
        // up away from the finger.
        const engine::Vector2 finger = press + engine::Vector2{60, -90};
        play.PressAndDrag(press, finger);
        const engine::Vector3 now = item.transform().Position();
        const engine::Vector2 seen = play.ScreenOf(now);
        switch (follow) {
            // One coordinate keeps its starting value and the item's position comes to lie under
            // the finger itself, so the offset from the press is given up. StaticZ does the same
            // with z.
            case PositionSetType::StaticY:
                EXPECT_NEAR(now.y, start.y, 1e-4f);
                EXPECT_NEAR(glm::distance(seen, finger), 0.f, 0.5f) << "under the finger";
                break;
            case PositionSetType::StaticZ:
                EXPECT_NEAR(now.z, start.z, 1e-4f);
                EXPECT_NEAR(glm::distance(seen, finger), 0.f, 0.5f) << "under the finger";
                break;
            case PositionSetType::Free:
                // Here the item does not jump to the finger: if it was pressed 10 to the left of
                // its position, it stays 10 to the right of the finger.
                EXPECT_NEAR(glm::distance(seen, finger + offset), 0.f, 0.5f)
                    << "keeps its offset to the finger";
                break;
        }
        play.Up(finger);
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

TEST(SunBedSortingTest, WhileOneFingerHoldsAnItemOtherFingersNeitherPickNorDrop) {
    SunBedSortingPlay play(0);
    ObjectToSort& held = *play.ItemAt(1);
    ObjectToSort& other = *play.ItemAt(0);
    play.Down(play.ItemPoint(1), 0);
    play.Down(play.ItemPoint(0), 1);
    EXPECT_FALSE(other.IsOnDrag());
    // The second finger goes through a whole move and release over a free place while the first is
    // still down. If it were taken for the dragging finger, the held item would be dropped here.
    play.MoveFinger(play.PlacePoint(6), 1);
    play.Up(play.PlacePoint(6), 1);
    EXPECT_TRUE(held.IsOnDrag()) << "the second finger's release lets nothing go";
    const engine::Vector2 to = play.PlacePoint(7);
    // The first finger still steers the item after the second has come and gone.
    play.DragFinger(play.ItemPoint(1), to, 0);
    EXPECT_EQ(held.TriggeredObjectPlace(), &play.Place(7));
    play.Up(to, 0);
    play.RunFor(0.5);
    EXPECT_EQ(play.ItemAt(7), &held);
    EXPECT_EQ(play.ItemAt(0), &other);
    EXPECT_EQ(other.transform().Position(), play.Place(0).ObjectPlacePivot()->Position());
}

TEST(SunBedSortingTest, AnItemPickedUpAgainWhileItGlidesFollowsTheFingerNotTheOldGlide) {
    SunBedSortingPlay play(0);
    ObjectToSort& item = *play.ItemAt(1);
    play.Carry(1, 7);
    // Few enough frames that the item is still on its way to 7, as the next line makes sure.
    // Without that, the rest would test an ordinary pick-up.
    play.RunFrames(3);
    ASSERT_TRUE(item.IsDropping());
    play.Down(play.ItemPoint(7));
    ASSERT_TRUE(item.IsOnDrag());
    // The pick-up has to end the glide. Left running, it would keep pulling the item towards 7
    // while the finger moves it to 8.
    EXPECT_FALSE(item.IsDropping());
    const engine::Vector2 to = play.PlacePoint(8);
    play.DragFinger(play.ItemPoint(7), to);
    play.Up(to);
    play.RunFor(0.5);
    EXPECT_EQ(play.ItemAt(8), &item);
    EXPECT_EQ(item.transform().Position(), play.Place(8).ObjectPlacePivot()->Position());
}

// Writes a content file from the shipped one with one change, and loads it.
SunBedSortingContent LoadChanged(const char* pointer, const nlohmann::json& value) {
    // Each call overwrites the same file. Its name matters, because the errors below are expected
    // to mention it.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "sun_bed_sorting_layouts.json";
    nlohmann::json content;
    std::ifstream(SunBedSortingContent::DefaultPath()) >> content;
    content[nlohmann::json::json_pointer(pointer)] = value;
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before Load opens it.
    std::ofstream(file) << content.dump();
    return SunBedSortingContent::Load(file);
}

TEST(SunBedSortingTest, ContentNamesTheFileAndFieldOfWhatCannotBePlayed) {
    // Two valid changes come first and must load, which shows that the rewritten file is readable
    // and that the failures below come from the changed value alone.
    EXPECT_EQ(LoadChanged("/levels/0/name", "renamed").levels.at(0).name, "renamed");
    // Three red and three blue items with six free places satisfy the rules. Index 2 is Blue here
    // and Red in the shipped level, so reading it back proves that the changed file was used.
    const nlohmann::json winnable = {"Red",   "Red",   "Blue",  "Red",   "Blue",  "Blue",
                                     "Empty", "Empty", "Empty", "Empty", "Empty", "Empty"};
    EXPECT_EQ(LoadChanged("/levels/0/levelObjects", winnable).levels.at(0).levelObjects[2], Blue);

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // Each value breaks one rule of an otherwise valid file. A fourth Red on place 11 breaks the
    // threes, while the full level 1 has six Red, three Green and three Blue, so it passes that
    // rule and fails only for want of a free place. Setting a bed to 0 also spoils the total of
    // 12, but the bed's own field is the one named.
    const Case cases[] = {
        {"/beds/3/places", 2, "beds: the beds hold 11 places; a level has 12"},
        {"/beds/0/places", 0, "beds[0].places: must be 1 or more"},
        {"/levels", nlohmann::json::array(), "levels: needs at least one level"},
        {"/levels/0/levelObjects/11", nullptr, "levels[0].levelObjects[11]"},
        {"/levels/0/levelObjects/11", "Yellow", "levelObjects[11]: not an item"},
        {"/levels/0/levelObjects/11", "Red",
         "levels[0].levelObjects: cannot be won: Red items must come in threes"},
        {"/levels/1/levelObjects",
         {"Red", "Green", "Blue", "Blue", "Red", "Green", "Green", "Blue", "Red", "Red", "Red", "Red"},
         "levels[1].levelObjects: cannot be won: no free place"},
        {"/positionSetType", "Sideways", "positionSetType: not a follow mode"},
        {"/look/placeTriggerSize", 0.7, "look.placeTriggerSize: must be less than itemSize"},
        {"/look/itemSize", 1.9, "look.itemSize: too big for placeSpacing"},
    };
    for (const Case& c : cases)
        tidepool::testing::ExpectAssetError([&] { LoadChanged(c.pointer, c.value); },
                                            "sun_bed_sorting_layouts.json", c.message);
}

}  // namespace
}  // namespace tidepool::minigames::sun_bed_sorting::testing

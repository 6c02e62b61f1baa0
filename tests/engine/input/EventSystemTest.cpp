/*
 * Feeds pointer input to an EventSystem and compares which handlers run, and in what order, with
 * an expected list. PointerDown, PointerMove and PointerUp queue their event, and the handlers run
 * inside RunFrames, so a log expectation has to come after it. BoxRaycaster says which object lies
 * under a point, the event system finds the handler from there, and the recorders append lines to
 * one shared log. TakeLog empties that log between the stages of a test.
 */
#include "engine/input/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/input/PointerTestSupport.h"

namespace tidepool::engine {
namespace {

using testing::BoxRaycaster;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PressRecorder;
using testing::Recorder;

// World is declared before events, which refers into it. Members are destroyed in reverse order,
// so the world and its event system outlive boxes and log.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() { events.AddRaycaster(boxes); }
    // The event system still exists after boxes has been destroyed, so the raycaster has to be
    // taken out here, before the members go.
    ~EventSystemTest() override { events.RemoveRaycaster(boxes); }

    // The box is what the pointer hits and has no link to the transform; parent sets the hierarchy
    // alone. Later boxes lie on top, so create a parent before its child or the parent covers it.
    GameObject& Target(const char* name, Rect box, Transform* parent = nullptr) {
        GameObject& go = world.MainScene().CreateGameObject(name, parent);
        boxes.Add(go, box);
        return go;
    }
    Recorder& Record(GameObject& go) { return go.AddComponent<Recorder>(log); }
    // Leaves the same vector object empty, so the references the recorders hold stay valid and the
    // next expectation sees new lines only.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    World world;
    EventSystem& events = world.System<EventSystem>();
    BoxRaycaster boxes;
    std::vector<std::string> log;
};

// Queues a handler event from inside a handler: it must wait for the next frame.
class Requeuer : public Behaviour, public IPointerDownHandler {
public:
    explicit Requeuer(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData& e) override {
        _log.push_back("down@" + std::to_string(world().Time().FrameCount()));
        // The press at x 10 queues one at x 60, which fails this test, so the chain stops after
        // two. It uses pointer 1 because pointer 0 is still down.
        if (e.position.x < 50) world().System<EventSystem>().PointerDown(1, {60, 10});
    }

private:
    std::vector<std::string>& _log;
};

TEST_F(EventSystemTest, EventsWaitForTheInputPhaseAndRunInOrderEventsFromHandlersWaitAFrame) {
    world.MainScene().CreateGameObject("a").AddComponent<Requeuer>(log);
    boxes.Add(*world.Find("a"), {0, 0, 100, 100});
    events.PointerDown(0, {10, 10});
    // Queueing alone must not reach a handler.
    EXPECT_THAT(log, IsEmpty());
    world.RunFrames(1);
    world.RunFrames(1);
    EXPECT_THAT(log, ElementsAre("down@1", "down@2"));
}

// A drag starts once the pointer is farther from the press point than the threshold, and the event
// that crosses it gives both a begin and a first drag.
TEST_F(EventSystemTest, DragSequenceWithThresholdAndDeltas) {
    Recorder& a = Record(Target("a", {0, 0, 200, 200}));
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {15, 10});  // 5 px: still a press
    events.PointerMove(0, {25, 10});  // 15 px from the press: the drag starts
    events.PointerMove(0, {30, 15});
    events.PointerUp(0, {40, 15});  // the lift point is dragged to before the release
    world.RunFrames(1);
    // Press and drag target are one object, so the release over it still clicks (the engine's rule).
    EXPECT_THAT(TakeLog(),
                ElementsAre("a:down", "a:begin", "a:drag", "a:drag", "a:drag", "a:up", "a:click", "a:end"));
    // The first delta is the step from x 15 to 25, not the 15 px since the press: movement made
    // before the drag began is not delivered. The last one comes from the release, from x 30 to
    // 40.
    EXPECT_THAT(a.dragDeltas, ElementsAre(Vector2(10, 0), Vector2(5, 5), Vector2(10, 0)));

    // With the threshold at 100 px, a move of 80 px stays a press, so no begin, drag or end is
    // logged.
    events.SetDragThreshold(100);
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {90, 10});
    events.PointerUp(0, {90, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("a:down", "a:up", "a:click"));
}

// The item has no drag handler, so the drag goes to the list above it in the hierarchy. When it
// begins, the item gets its up at once and no click, and the real release later brings the list a
// last drag and the end, but no up.
TEST_F(EventSystemTest, ADragOnAParentTakesThePressAwayFromTheChild) {
    GameObject& list = Target("list", {0, 0, 300, 300});
    Record(list);
    GameObject& item = Target("item", {0, 0, 100, 100}, &list.transform());
    item.AddComponent<PressRecorder>(log);
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {40, 10});
    events.PointerUp(0, {50, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(),
                ElementsAre("item:down", "list:begin", "item:up", "list:drag", "list:drag", "list:end"));
}

// The press stays bound to a until the release, so b gets nothing when the pointer is lifted over
// it. PressRecorder has no drag handler, so even a move of 140 px does not take the press away.
TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverTheObjectThatWasPressed) {
    Target("a", {0, 0, 100, 100}).AddComponent<PressRecorder>(log);
    Target("b", {100, 0, 100, 100}).AddComponent<PressRecorder>(log);
    // The label has no handlers and covers the top left of a. Hits there must climb to a, both for
    // the press at (10, 10) and for the release at (20, 20), while (10, 80) hits a directly.
    Target("label", {0, 0, 50, 50}, &world.Find("a")->transform());

    events.PointerDown(0, {10, 80});
    events.PointerUp(0, {150, 50});  // released over b
    events.PointerDown(0, {10, 80});
    events.PointerMove(0, {150, 50});
    events.PointerUp(0, {20, 20});  // wandered off and came back, onto a's child: a's click handler
    events.PointerDown(0, {10, 10});
    events.PointerUp(0, {500, 500});  // released over nothing
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("a:down", "a:up", "a:down", "a:up", "a:click", "a:down", "a:up"));
}

// With no down handler to receive the press, the object with the click handler has to be
// remembered instead, or the release would have nothing to match.
TEST_F(EventSystemTest, AClickHandlerWithoutADownHandlerIsThePressTarget) {
    struct ClickOnly : Behaviour, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    ClickOnly& chest = Target("chest", {0, 0, 100, 100}).AddComponent<ClickOnly>();
    events.PointerDown(0, {10, 10});
    events.PointerUp(0, {12, 10});
    world.RunFrames(1);
    EXPECT_EQ(chest.clicks, 1);
}

TEST_F(EventSystemTest, RepeatedQuickClicksCountUp) {
    Recorder& a = Record(Target("a", {0, 0, 100, 100}));
    for (int frames : {1, 30, 1, 1}) {  // dispatched in frames 1, 2, 32 and 33; 0.3 s is 18 frames
        events.PointerDown(0, {10, 10});
        events.PointerUp(0, {10, 10});
        // The count delays the click after this one. The 30 frames put the second and third clicks
        // 0.5 s apart, beyond the 0.3 s limit, so the count starts again at 1.
        world.RunFrames(frames);
    }
    EXPECT_THAT(a.clickCounts, ElementsAre(1, 2, 1, 2));
}

TEST_F(EventSystemTest, DisabledHandlersAndInactiveObjectsGetNothingAndTheEventGoesNowhereElse) {
    GameObject& parent = Target("parent", {0, 0, 300, 300});
    Record(parent);
    GameObject& off = Target("off", {0, 0, 100, 100}, &parent.transform());
    Record(off).SetEnabled(false);
    GameObject& hidden = Target("hidden", {100, 0, 100, 100}, &parent.transform());
    Record(hidden);
    // BoxRaycaster does not look at the active state and still reports this box first at x 150,
    // yet the events must arrive at the parent.
    hidden.SetActive(false);

    // A disabled handler is not a handler: the nearest enabled one up the hierarchy takes the event.
    events.PointerDown(0, {10, 10});
    events.PointerUp(0, {10, 10});
    events.PointerDown(0, {150, 10});
    events.PointerUp(0, {150, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("parent:down", "parent:up", "parent:click", "parent:down", "parent:up",
                                       "parent:click"));

    // Switched off mid-gesture: nothing more reaches it.
    Recorder& a = Record(Target("a", {400, 0, 100, 100}));
    // This box lies clear of the parent's, which ends at x 300, so no other object could log a
    // line in this part.
    events.PointerDown(0, {410, 10});
    events.PointerMove(0, {440, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("a:down", "a:begin", "a:drag"));
    // The drag is already running, so an up and an end would be due. Neither is sent to a disabled
    // handler, and neither is passed to another object.
    a.SetEnabled(false);
    events.PointerMove(0, {460, 10});
    events.PointerUp(0, {460, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Covers two states at once: pointer 0 is dragging a, having moved 20 px, while pointer 1 merely
// holds b pressed.
TEST_F(EventSystemTest, AHandlerDestroyedMidGestureGetsNothingLater) {
    GameObject& a = Target("a", {0, 0, 100, 100});
    Record(a);
    GameObject& b = Target("b", {100, 0, 100, 100});
    Record(b);
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {30, 10});
    events.PointerDown(1, {110, 10});
    world.RunFrames(1);
    world.Destroy(a);
    world.Destroy(b);
    world.RunFrames(1);  // both are gone at the end of this frame
    // Drops the lines from before the destruction, so the next expectation covers the later moves
    // and releases alone.
    TakeLog();
    events.PointerMove(0, {50, 10});
    events.PointerUp(0, {50, 10});
    events.PointerUp(1, {110, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // The pointers are free again.
    Record(Target("c", {0, 0, 100, 100}));
    // Pointer 0 must start a fresh press here. The box of c was added last, so it lies over the
    // one that a left behind in the raycaster.
    events.PointerDown(0, {10, 10});
    events.PointerUp(0, {10, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("c:down", "c:up", "c:click"));
}

// Each pointer keeps its own press, last position and drag state, although their events are
// interleaved. Lines of pointer 1 end in "#1"; those of pointer 0 have no suffix.
TEST_F(EventSystemTest, TwoPointersAreIndependent) {
    Recorder& a = Record(Target("a", {0, 0, 100, 100}));
    Recorder& b = Record(Target("b", {100, 0, 100, 100}));
    events.PointerDown(0, {10, 10});
    events.PointerDown(1, {110, 10});
    events.PointerMove(1, {140, 10});
    // Only 2 px from the press, so pointer 0 never drags and its release still clicks a.
    events.PointerMove(0, {12, 10});
    events.PointerUp(0, {12, 10});
    events.PointerMove(1, {150, 20});
    events.PointerUp(1, {50, 20});  // finger 1 ends over a: b's press does not click
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("a:down", "b:down#1", "b:begin#1", "b:drag#1", "a:up", "a:click",
                                       "b:drag#1", "b:drag#1", "b:up#1", "b:end#1"));
    EXPECT_THAT(a.dragDeltas, IsEmpty());
    // The moves of pointer 1 run from x 110 to 140, 150 and then 50 at the release, so the last
    // delta is -100. Movement of pointer 0 must not leak in.
    EXPECT_THAT(b.dragDeltas, ElementsAre(Vector2(30, 0), Vector2(10, 10), Vector2(-100, 0)));
}

TEST_F(EventSystemTest, TheHighestPriorityRaycasterThatHitsWins) {
    // Priority 1000 ranks above the fixture's raycaster, which has the default 0. It is a local
    // object, so it must be removed before the test returns.
    BoxRaycaster ui(1000);
    events.AddRaycaster(ui);
    events.AddRaycaster(ui);  // twice is once
    GameObject& world3d = Target("world", {0, 0, 540, 960});
    GameObject& button = world.MainScene().CreateGameObject("button");
    ui.Add(button, {0, 0, 100, 100});
    // Raycast answers at once, without a frame. Both raycasters hit at (50, 50) and the higher one
    // wins; at (300, 300) the higher one has no box, so the lower one gets its turn.
    EXPECT_EQ(events.Raycast({50, 50}).gameObject, &button);
    EXPECT_EQ(events.Raycast({300, 300}).gameObject, &world3d);
    events.RemoveRaycaster(ui);
    // One removal undoes both adds, leaving just the fixture's raycaster.
    EXPECT_EQ(events.RaycasterCount(), 1u);
    EXPECT_EQ(events.Raycast({50, 50}).gameObject, &world3d);
    EXPECT_FALSE(events.Raycast({-5, 50}).IsValid());
}

// Entering runs from the child up to its parent, and leaving runs the same way. Moving between
// left and right leaves the panel entered, because the pointer is still within its hierarchy.
TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchyAndEndWithTheRelease) {
    GameObject& panel = Target("panel", {0, 0, 300, 100});
    Record(panel).logHover = true;
    GameObject& left = Target("left", {0, 0, 100, 100}, &panel.transform());
    Record(left).logHover = true;
    GameObject& right = Target("right", {200, 0, 100, 100}, &panel.transform());
    Record(right).logHover = true;
    // Keeps every move here below the threshold, the largest being 590 px from the press, so no
    // drag lines mix with the hover lines.
    events.SetDragThreshold(1000);
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {150, 10});  // over the panel only
    events.PointerMove(0, {250, 10});
    events.PointerMove(0, {600, 10});  // off everything
    events.PointerMove(0, {250, 10});
    // The press belongs to left, so it gets the up, but no click since the pointer is over right.
    // The release also ends the hover, hence the closing exits of right and panel.
    events.PointerUp(0, {250, 10});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("left:enter", "panel:enter", "left:down", "left:exit", "right:enter",
                                       "right:exit", "panel:exit", "right:enter", "panel:enter", "left:up",
                                       "right:exit", "panel:exit"));
}

TEST_F(EventSystemTest, WildInputNeverCrashesAndKeepsPairsConsistent) {
    // Has to exist before the events are dispatched, because a capture sees only what is logged
    // while it is alive.
    LogCapture capture;
    Recorder& a = Record(Target("a", {0, 0, 540, 960}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // These three pointers have no press, so none of them may leave a line in the log.
    events.PointerUp(7, {10, 10});    // up without down
    events.PointerMove(8, {10, 10});  // move without down
    events.PointerCancel(9);          // cancel without down
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {nan, 50});    // x stays where it was
    events.PointerMove(0, {inf, -inf});  // not a position: no movement
    events.PointerMove(0, {1e30f, 5});   // clamped far off screen
    events.PointerDown(0, {20, 20});     // a second down: the first press is cancelled, no click
    events.PointerUp(0, {20, 20});
    world.RunFrames(1);
    EXPECT_THAT(TakeLog(), ElementsAre("a:down", "a:begin", "a:drag", "a:drag", "a:up", "a:end", "a:down",
                                       "a:up", "a:click"));
    // The NaN move changes y alone, from 10 to 50. The infinite move adds no entry, and the far
    // one goes from (10, 50) to the limit and y 5, hence -45.
    EXPECT_THAT(a.dragDeltas, ElementsAre(Vector2(0, 40), Vector2(EventSystem::kMaxCoordinate - 10, -45)));

    // More pointers than a phone has fingers, then thousands of events in one frame.
    for (int id = 0; id < 40; ++id) events.PointerDown(id, {1, 1});
    for (int id = 0; id < 40; ++id) events.PointerUp(id, {1, 1});
    for (int i = 0; i < 5000; ++i) {
        // Events of one pointer are 40 apart and 40 % 3 is 1, so each id cycles through down, move
        // and up. The points run from x -30 to 569 and y 0 to 999, so some miss the box.
        const int id = i % 40;
        const Vector2 p{static_cast<float>(i % 600) - 30, static_cast<float>(i % 1000)};
        if (i % 3 == 0)
            events.PointerDown(id, p);
        else if (i % 3 == 1)
            events.PointerMove(id, p);
        else
            events.PointerUp(id, p);
    }
    // Releases whatever is still held, as an open press would leave the counts unequal.
    for (int id = 0; id < 40; ++id) events.PointerUp(id, {1, 1});
    world.RunFrames(1);
    int downs = 0, ups = 0;
    for (const std::string& line : TakeLog()) {
        // A prefix match, so that lines with a pointer suffix such as "a:down#7" count too.
        downs += line.starts_with("a:down");
        ups += line.starts_with("a:up");
    }
    // Without this, the equality below would also hold if nothing had arrived at all.
    EXPECT_GT(downs, 0);
    EXPECT_EQ(downs, ups);  // every press that reached the handler was released (or cancelled)
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "pointers pressed at once"));
}

}  // namespace
}  // namespace tidepool::engine

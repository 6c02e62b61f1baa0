/*
 * Checks the polled view of input: pointer events are queued on the EventSystem, one world frame
 * is run, and the touches and mouse flags of that frame are compared as one line of text. Frame
 * does the running and the reading together, so events must be queued before it is called. The
 * tests follow a touch from one frame to the next, including what happens when several events fall
 * into one frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"

namespace tidepool::engine {
namespace {

// One frame of polling as a line: "id:phase(x,y;dx,dy)" per touch, then the mouse flags.
std::string Poll(const Input& input) {
    // Indexed by the numeric value of the phase, so the order has to match the enum.
    static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string out;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        // The casts cut off fractions, so the tests use whole coordinates; a difference below one
        // pixel would not show.
        out += std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] + "(" +
               std::to_string(static_cast<int>(t.position.x)) + "," +
               std::to_string(static_cast<int>(t.position.y)) + ";" +
               std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
               std::to_string(static_cast<int>(t.deltaPosition.y)) + ") ";
    }
    out += "mouse:";
    // D is shown in the frame of the press, H while the button is held and U in the frame of the
    // release; a dash means false.
    out += input.GetMouseButtonDown(0) ? "D" : "-";
    out += input.GetMouseButton(0) ? "H" : "-";
    out += input.GetMouseButtonUp(0) ? "U" : "-";
    return out;
}

class InputTest : public ::testing::Test {
protected:
    std::string Frame() {
        world.RunFrames(1);
        return Poll(input);
    }

    World world;
    EventSystem& events = world.System<EventSystem>();
    const Input& input = Input::Of(world);
};

TEST_F(InputTest, PhasesOfAHeldFingerAcrossFrames) {
    EXPECT_EQ(&input, &events.Polling());
    events.PointerDown(0, {10, 20});
    EXPECT_EQ(Frame(), "0:Began(10,20;0,0) mouse:DH-");
    EXPECT_EQ(Frame(), "0:Stationary(10,20;0,0) mouse:-H-");
    events.PointerMove(0, {15, 20});
    events.PointerMove(0, {30, 25});
    // Two moves in one frame become one touch whose delta is their sum: from (10,20) to (30,25) is
    // (20,5).
    EXPECT_EQ(Frame(), "0:Moved(30,25;20,5) mouse:-H-");
    EXPECT_EQ(input.MousePosition(), Vector3(30, 25, 0));
    events.PointerUp(0, {35, 25});
    EXPECT_EQ(Frame(), "0:Ended(35,25;5,0) mouse:--U");
    EXPECT_EQ(Frame(), "mouse:---");
    // The touch is gone, but the mouse stays where the finger was lifted.
    EXPECT_EQ(input.MousePosition(), Vector3(35, 25, 0));
}

// A touch has one phase per frame, so a lift in the same frame as the press waits for the next
// one. The move waits too: the first frame still shows (10,20), and the second reports the full 4
// px.
TEST_F(InputTest, ATapWithinOneFrameShowsItsBeginningAndThenItsEnd) {
    events.PointerDown(0, {10, 20});
    events.PointerMove(0, {12, 20});
    events.PointerUp(0, {14, 20});
    EXPECT_EQ(Frame(), "0:Began(10,20;0,0) mouse:DH-");
    EXPECT_EQ(Frame(), "0:Ended(14,20;4,0) mouse:--U");
    EXPECT_EQ(Frame(), "mouse:---");
}

TEST_F(InputTest, ReleaseAndPressInOneFrameEndsTheTouchThenBeginsANewOne) {
    events.PointerDown(0, {10, 10});
    // Gets the Began frame out of the way, so that the release below ends a touch already
    // reported.
    Frame();
    events.PointerUp(0, {10, 10});
    events.PointerDown(0, {50, 50});
    // Both presses use the same finger id, so the old touch has to end on its own frame before the
    // new one may begin.
    EXPECT_EQ(Frame(), "0:Ended(10,10;0,0) mouse:--U");
    EXPECT_EQ(Frame(), "0:Began(50,50;0,0) mouse:DH-");
}

TEST_F(InputTest, TwoFingersAndACancel) {
    events.PointerDown(3, {100, 100});
    Frame();
    events.PointerDown(0, {10, 10});
    events.PointerMove(3, {110, 100});
    // Touches are listed in the order of their presses, not by id. The mouse button goes down with
    // pointer 0, although finger 3 was already held.
    EXPECT_EQ(Frame(), "3:Moved(110,100;10,0) 0:Began(10,10;0,0) mouse:DH-");
    events.PointerCancel(3);
    // A cancelled touch is reported once, without movement, and is gone in the next frame. The
    // mouse stays held.
    EXPECT_EQ(Frame(), "3:Canceled(110,100;0,0) 0:Stationary(10,10;0,0) mouse:-H-");
    EXPECT_EQ(Frame(), "0:Stationary(10,10;0,0) mouse:-H-");
    // One touch is left, so index 0 is the only valid one.
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
    EXPECT_FALSE(input.GetMouseButton(1));
}

TEST_F(InputTest, TheMouseHasAPositionWithoutAPress) {
    events.PointerMove(0, {200, 300});
    events.PointerUp(5, {1, 1});  // a stray up for another pointer is not a touch
    EXPECT_EQ(Frame(), "mouse:---");
    // The stray up at (1,1) belongs to pointer 5 and must not move the mouse.
    EXPECT_EQ(input.MousePosition(), Vector3(200, 300, 0));
}

}  // namespace
}  // namespace tidepool::engine

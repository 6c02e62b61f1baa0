/*
 * Feeds mouse and finger input to a PointerInput and checks which touches the engine reports.
 * Calls go in through the event system, a frame runs, and the polling side is then read, so the
 * tests cover the whole path from window coordinates to touch.
 */
#include "render_gl/PointerInput.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"

namespace tidepool::render_gl {
namespace {

using engine::TouchPhase;
using engine::Vector2;

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetWindowSize({270, 480}, {540, 960}); }  // a display of two pixels a point

    // Searches by id because a touch's index in the list need not match it. Returns null when no
    // touch has the id.
    const engine::Touch* TouchOf(int pointerId) {
        const engine::Input& polling = engine::Input::Of(world);
        for (int i = 0; i < polling.TouchCount(); ++i)
            if (polling.GetTouch(i).fingerId == pointerId) return &polling.GetTouch(i);
        return nullptr;
    }

    engine::World world;
    // Refers into the world, which therefore has to be declared first.
    engine::EventSystem& events = world.System<engine::EventSystem>();
    PointerInput input;
};

// Window coordinates start at the top left in points; the engine's screen at the bottom left in pixels.
TEST_F(PointerInputTest, MouseIsPointerZeroInScreenPixelsFromTheBottomLeft) {
    // A point is taken at its centre, then scaled and flipped: (0, 0) becomes (0.5, 0.5) points,
    // or (1, 1) pixels from the top left, and 960 - 1 = 959 from the bottom.
    EXPECT_EQ((Vector2{1, 959}), input.ToScreen({0, 0}));
    EXPECT_EQ((Vector2{539, 1}), input.ToScreen({269, 479}));
    input.MouseButton(true, {100, 80}, events);
    world.Frame();
    ASSERT_NE(nullptr, TouchOf(0));
    EXPECT_EQ((Vector2{201, 799}), TouchOf(0)->position);
    EXPECT_EQ(TouchPhase::Began, TouchOf(0)->phase);
    input.MouseMove({110, 80}, events);
    world.Frame();
    EXPECT_EQ((Vector2{221, 799}), TouchOf(0)->position);
    input.MouseButton(false, {110, 80}, events);
    world.Frame();
    EXPECT_EQ(TouchPhase::Ended, TouchOf(0)->phase);
}

// Fingers take the smallest free id, sharing none with each other or with a held mouse button.
TEST_F(PointerInputTest, FingersGetSmallIdsOfTheirOwn) {
    using Phase = PointerInput::FingerPhase;
    input.Finger(Phase::Down, 9001, {0.25f, 0.25f}, events);
    input.Finger(Phase::Down, 9002, {0.5f, 0.5f}, events);
    world.Frame();
    ASSERT_NE(nullptr, TouchOf(0));
    ASSERT_NE(nullptr, TouchOf(1));
    // Finger positions are fractions of the window: 0.25 * 540 = 135 across, and 960 - 0.25 * 960
    // = 720 up.
    EXPECT_EQ((Vector2{135, 720}), TouchOf(0)->position);
    EXPECT_EQ((Vector2{270, 480}), TouchOf(1)->position);

    input.Finger(Phase::Up, 9001, {0.25f, 0.25f}, events);
    input.Finger(Phase::Move, 9002, {0.5f, 0.75f}, events);
    world.Frame();
    EXPECT_EQ(TouchPhase::Ended, TouchOf(0)->phase);
    EXPECT_EQ((Vector2{270, 240}), TouchOf(1)->position);
    // One more frame retires the ended touch, so that id 0 is free for the mouse.
    world.Frame();

    input.MouseButton(true, {10, 10}, events);
    input.Finger(Phase::Down, 9003, {0.1f, 0.1f}, events);  // 0 is the mouse's, 1 is held: 2
    world.Frame();
    ASSERT_NE(nullptr, TouchOf(2));
    EXPECT_EQ(3, engine::Input::Of(world).TouchCount());

    input.CancelAll(events);
    world.Frame();
    for (const int id : {0, 1, 2}) {
        ASSERT_NE(nullptr, TouchOf(id)) << id;
        EXPECT_EQ(TouchPhase::Canceled, TouchOf(id)->phase) << id;
    }
}

}  // namespace
}  // namespace tidepool::render_gl

/*
 * Drives Button and Slider with fingers at screen points and checks the clicks, states and values
 * that result. Pointer calls wait in the event system until the world runs a frame, so assertions
 * about them come after RunFrames, while the effect of a setter is read without one. The controls
 * sit on a canvas of scale 1, so their rects are screen pixels from the bottom-left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace tidepool::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = Selectable::State;

class ControlsTest : public ::testing::Test {
protected:
    // Press and release are handled in one frame, in that order, with no move between them even
    // when the points differ.
    void Tap(Vector2 down, Vector2 up) {
        events.PointerDown(0, down);
        events.PointerUp(0, up);
        world.RunFrames(1);
    }

    World world;
    EventSystem& events = world.System<EventSystem>();
    Canvas& canvas = testing::MakeCanvas(world);
};

TEST_F(ControlsTest, AButtonClicksOnlyWhenPressedAndReleasedOnItWhileInteractable) {
    GameObject& go = testing::MakeImage(canvas.gameObject(), "restart", {100, 100, 100, 50});
    Button& button = go.AddComponent<Button>();
    testing::MakeImage(go, "icon", {10, 10, 30, 30});  // hits on the icon belong to the button
    testing::MakeImage(canvas.gameObject(), "other", {300, 100, 100, 50});
    int clicks = 0;
    Subscription subscription = button.onClick.Subscribe([&] { ++clicks; });

    // Both count: the first is released 40 to the right of its press but still on the button, the
    // second lands on the icon, which covers 110..140 both ways.
    Tap({150, 120}, {190, 140});
    Tap({115, 115}, {115, 115});
    EXPECT_EQ(clicks, 2);
    Tap({150, 120}, {350, 120});  // released on another graphic
    Tap({350, 120}, {150, 120});  // pressed elsewhere
    EXPECT_EQ(clicks, 2);

    // Three ways to switch the button off, each undone before the next so that it acts alone: its
    // own flag, a group above it, the disabled component. The last tap shows that it recovers.
    button.SetInteractable(false);
    Tap({150, 120}, {150, 120});
    button.SetInteractable(true);
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_EQ(button.CurrentState(), State::Disabled);
    Tap({150, 120}, {150, 120});
    group.SetInteractable(true);
    button.SetEnabled(false);
    Tap({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 2);
    button.SetEnabled(true);
    Tap({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ButtonStateFollowsThePointer) {
    GameObject& go = testing::MakeImage(canvas.gameObject(), "button", {100, 100, 100, 50});
    Button& button = go.AddComponent<Button>();
    EXPECT_EQ(button.CurrentState(), State::Normal);
    events.PointerDown(0, {150, 120});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Pressed);
    events.PointerMove(0, {400, 400});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Normal);  // held, but the finger is elsewhere
    events.PointerMove(0, {150, 120});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Pressed);
    // Presses are tracked by pointer, so lifting finger 0 leaves finger 1 holding the button down.
    events.PointerDown(1, {160, 120});  // a second finger on it
    events.PointerUp(0, {150, 120});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Pressed);
    events.PointerUp(1, {160, 120});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Normal);

    events.PointerDown(2, {400, 400});
    events.PointerMove(2, {150, 120});  // pressed elsewhere and moved over it
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Highlighted);
    button.SetEnabled(false);
    button.SetEnabled(true);
    EXPECT_EQ(button.CurrentState(), State::Normal);  // disabling forgets the pointers
    events.PointerUp(2, {400, 400});
    world.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), State::Normal);
}

TEST_F(ControlsTest, ASliderFollowsPressAndDragAlongItsRect) {
    GameObject& go = testing::MakeImage(canvas.gameObject(), "volume", {100, 100, 200, 20});
    Slider& slider = go.AddComponent<Slider>();
    GameObject& fillArea = testing::MakeRect(go, "fill", {0, 0, 200, 20});
    RectTransform& fill = *fillArea.GetComponent<RectTransform>();
    // With no size of its own the fill is exactly the span between its anchors, which the slider
    // moves with the value.
    fill.SetSizeDelta({0, 0});
    slider.SetFillRect(&fill);
    std::vector<float> changes;
    Subscription subscription = slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    // The track runs from x 100 to 300, so 150 gives 50 / 200 = 0.25. All the moves share one
    // frame, yet each one that changes the value notifies separately.
    events.PointerDown(0, {150, 110});  // a quarter along
    events.PointerMove(0, {152, 110});  // no drag threshold for sliders
    events.PointerMove(0, {250, 110});
    events.PointerMove(0, {900, 110});  // beyond the end: clamped
    events.PointerMove(0, {901, 110});  // still 1: no change, no notification
    events.PointerUp(0, {901, 110});
    world.RunFrames(1);
    EXPECT_THAT(changes, ElementsAre(0.25f, 0.26f, 0.75f, 1.f));
    EXPECT_EQ(fill.AnchorMax(), Vector2(1, 1));

    changes.clear();
    slider.SetMaxValue(10);  // the value stays where it is
    slider.SetMinValue(2);   // the value is pushed up with the range
    // The value stays at 2, which is already whole, and a new direction does not alter it: hence a
    // single notification.
    slider.SetMinValue(0);
    slider.SetWholeNumbers(true);
    slider.SetDirection(Slider::Direction::RightToLeft);
    EXPECT_THAT(changes, ElementsAre(2.f));
    // Rounded to 3 without a notification. 3 / 10 of the track is filled, so the left anchor is 1
    // - 0.3.
    slider.SetValueWithoutNotify(3.4f);
    EXPECT_EQ(slider.Value(), 3);
    EXPECT_FLOAT_EQ(fill.AnchorMin().x, 0.7f);  // filled from the right
    events.PointerDown(0, {280, 110});          // 90% along from the left: 10% from the right
    events.PointerUp(0, {280, 110});
    world.RunFrames(1);
    EXPECT_THAT(changes, ElementsAre(2.f, 1.f));
    slider.SetValue(2.5f);  // halves go to the even neighbour, as the engine rounds
    EXPECT_EQ(slider.Value(), 2);

    changes.clear();
    slider.SetInteractable(false);
    events.PointerDown(0, {150, 110});
    events.PointerMove(0, {250, 110});
    events.PointerUp(0, {250, 110});
    world.RunFrames(1);
    EXPECT_THAT(changes, IsEmpty());
}

}  // namespace
}  // namespace tidepool::engine

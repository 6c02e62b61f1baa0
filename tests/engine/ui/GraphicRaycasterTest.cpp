/*
 * Casts points at overlapping images and checks which graphic answers: the canvas sorted highest
 * goes first, and within it the graphic drawn last among those that take hits. HitAt asks the
 * event system directly, so a change to a canvas, group or graphic must count at once, without a
 * frame. Frames are run only for pointer events and for destroying an object.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/input/PointerTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace tidepool::engine {
namespace {

using testing::MakeCanvas;
using testing::MakeImage;

class GraphicRaycasterTest : public ::testing::Test {
protected:
    // A miss gives the word "nothing", so hits and misses are checked alike. Compare with
    // EXPECT_STREQ: EXPECT_EQ would compare pointers, not characters.
    const char* HitAt(Vector2 p) {
        const RaycastResult hit = events.Raycast(p);
        return hit.IsValid() ? hit.gameObject->Name().c_str() : "nothing";
    }

    // Members are built from top to bottom, so this is also the sibling order and therefore the
    // draw order. The squares a and b overlap in 250..300 both ways.
    World world;
    EventSystem& events = world.System<EventSystem>();
    Canvas& canvas = MakeCanvas(world);
    GameObject& background = MakeImage(canvas.gameObject(), "background", {0, 0, 540, 960});
    GameObject& a = MakeImage(canvas.gameObject(), "a", {100, 100, 200, 200});
    GameObject& a1 = MakeImage(a, "a1", {0, 0, 50, 50});  // a's bottom-left corner
    GameObject& b = MakeImage(canvas.gameObject(), "b", {250, 250, 200, 200});
};

TEST_F(GraphicRaycasterTest, TopmostByDrawOrderSkippingWhatDoesNotTakeHits) {
    EXPECT_EQ(events.RaycasterCount(), 1u);
    EXPECT_STREQ(HitAt({275, 275}), "b");   // a later sibling draws over an earlier one
    EXPECT_STREQ(HitAt({110, 110}), "a1");  // a child over its parent
    EXPECT_STREQ(HitAt({200, 200}), "a");
    EXPECT_STREQ(HitAt({10, 10}), "background");
    EXPECT_STREQ(HitAt({600, 10}), "nothing");

    // A label on top is not a raycast target by default.
    GameObject& label = testing::MakeRect(canvas.gameObject(), "label", {0, 0, 540, 960});
    Text& text = label.AddComponent<Text>();
    EXPECT_STREQ(HitAt({275, 275}), "b");
    text.SetRaycastTarget(true);
    EXPECT_STREQ(HitAt({275, 275}), "label");
    label.SetActive(false);

    // Target flag, component and object are switched off in turn, each restored before the next,
    // so each alone must hand the point to a.
    b.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_STREQ(HitAt({275, 275}), "a");
    b.GetComponent<Image>()->SetRaycastTarget(true);
    b.GetComponent<Image>()->SetEnabled(false);
    EXPECT_STREQ(HitAt({275, 275}), "a");
    b.GetComponent<Image>()->SetEnabled(true);
    b.SetActive(false);
    EXPECT_STREQ(HitAt({275, 275}), "a");
    b.SetActive(true);

    // A group that does not block raycasts makes its whole branch transparent.
    CanvasGroup& group = a.AddComponent<CanvasGroup>();
    // The point lies on both a1 and a, so reaching the background shows that the group covers its
    // own object as well as the child.
    group.SetBlocksRaycasts(false);
    EXPECT_STREQ(HitAt({110, 110}), "background");
    group.SetEnabled(false);
    EXPECT_STREQ(HitAt({110, 110}), "a1");
}

TEST_F(GraphicRaycasterTest, CanvasesHitInSortingOrderAndNestedCanvasesAreLayersOfTheirOwn) {
    Canvas& popup = MakeCanvas(world, "Popup", 5);
    MakeImage(popup.gameObject(), "dim", {0, 0, 540, 480});
    EXPECT_EQ(events.RaycasterCount(), 2u);
    EXPECT_STREQ(HitAt({110, 110}), "dim");
    EXPECT_STREQ(HitAt({275, 600}), "background");  // the popup's canvas has nothing there
    popup.SetSortingOrder(-1);
    EXPECT_STREQ(HitAt({110, 110}), "a1");
    popup.SetSortingOrder(5);
    // The order is back at 5, so only the disabled canvas can explain the hit on a1.
    popup.SetEnabled(false);
    EXPECT_EQ(events.RaycasterCount(), 1u);
    EXPECT_STREQ(HitAt({110, 110}), "a1");

    // Drawn after the background but sorted below the outer canvas, a nested canvas loses to it.
    Canvas& inner = MakeCanvas(world, "Inner", -10);
    inner.transform().SetParent(&canvas.transform());
    MakeImage(inner.gameObject(), "inner", {0, 0, 50, 50});
    EXPECT_STREQ(HitAt({10, 10}), "background");
    inner.SetSortingOrder(10);
    EXPECT_STREQ(HitAt({10, 10}), "inner");
}

TEST_F(GraphicRaycasterTest, PointerEventsReachTheHandlerAboveTheHitGraphic) {
    std::vector<std::string> log;
    a.AddComponent<testing::PressRecorder>(log);
    events.PointerDown(0, {110, 110});  // on a1, whose parent handles it
    // Whether this corner counts as a1 or a, the handler found is the same as for the press, so a
    // click follows.
    events.PointerUp(0, {150, 150});
    world.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST(GraphicRaycasterLifetime, ACanvasLeavesTheEventSystemWhenItGoes) {
    World world;
    EventSystem& events = world.System<EventSystem>();
    Canvas& canvas = MakeCanvas(world);
    EXPECT_EQ(events.RaycasterCount(), 1u);
    canvas.gameObject().SetActive(false);
    EXPECT_EQ(events.RaycasterCount(), 0u);
    canvas.gameObject().SetActive(true);
    // The canvas is active again, so Destroy has a registered one to remove. The count is read
    // only after a frame has run.
    world.Destroy(canvas.gameObject());
    world.RunFrames(1);
    EXPECT_EQ(events.RaycasterCount(), 0u);
}

}  // namespace
}  // namespace tidepool::engine

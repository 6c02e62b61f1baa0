/*
 * Checks the layout arithmetic, from screen size to canvas scale to nested rects, against numbers
 * worked out by hand. The canvas scale turns units into pixels, each rect gets its size from its
 * parent through its anchors, and the results are read back as local rects, screen rects and hit
 * tests. No test here runs a frame, so a change anywhere up the chain must show at the next read.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace tidepool::engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST(CanvasScale, ScaleFactorFromScreenReferenceAndMatch) {
    struct Case {
        int width, height;
        Canvas::ScaleMode mode;
        Vector2 reference;
        float match;
        float constant;
        float expected;
    };
    using enum Canvas::ScaleMode;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 1080x960 against 540x960 the width ratio is 2 and the height ratio 1. A match of 0 takes
    // the first, 1 the second, and 0.5 their geometric mean, sqrt(2) and not 1.5. An empty screen,
    // a zero reference width or a constant of 0 or NaN gives a scale of 1.
    const Case cases[] = {
        {540, 960, ScaleWithScreenSize, {1080, 1920}, 0, 1, 0.5f},
        {540, 960, ScaleWithScreenSize, {1080, 1920}, 1, 1, 0.5f},
        {1080, 960, ScaleWithScreenSize, {540, 960}, 0, 1, 2},
        {1080, 960, ScaleWithScreenSize, {540, 960}, 1, 1, 1},
        {1080, 960, ScaleWithScreenSize, {540, 960}, 0.5f, 1, std::sqrt(2.f)},
        {1080, 960, ScaleWithScreenSize, {540, 960}, 7, 1, 1},  // match clamps to 1
        {0, 0, ScaleWithScreenSize, {540, 960}, 0, 1, 1},
        {540, 960, ScaleWithScreenSize, {0, 960}, 0, 1, 1},
        {540, 960, ConstantPixelSize, {1080, 1920}, 0, 2, 2},
        {540, 960, ConstantPixelSize, {1080, 1920}, 0, 0, 1},
        {540, 960, ConstantPixelSize, {1080, 1920}, 0, nan, 1},
    };
    for (const Case& c : cases) {
        World world;
        world.Screen() = {c.width, c.height};
        Canvas& canvas = testing::MakeCanvas(world);
        canvas.SetScaleMode(c.mode);
        canvas.SetReferenceResolution(c.reference);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetConstantScaleFactor(c.constant);
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

class RectLayoutTest : public ::testing::Test {
protected:
    RectLayoutTest() {
        canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        canvas.SetReferenceResolution({1080, 1920});
        canvas.SetMatchWidthOrHeight(0.5f);  // 540x960 screen: scale 0.5, canvas 1080x1920 units

        // Size is the anchor span plus the size delta: 1080 - 100 by 1920 - 200. The centre pivot
        // lies (10, 20) from the canvas centre, at (550, 980) in units.
        stretched.SetAnchors({0, 0}, {1, 1});
        stretched.SetSizeDelta({-100, -200});
        stretched.SetAnchoredPosition({10, 20});

        // The pivot is the top-right corner, at (1080 - 20, 1920 - 40), and the rect extends left
        // and down from there.
        corner.SetAnchors({1, 1}, {1, 1});
        corner.SetPivot({1, 1});
        corner.SetSizeDelta({200, 100});
        corner.SetAnchoredPosition({-20, -40});

        // Spans the left half of corner and its full height less 20: 100x80, starting (5, 10) from
        // corner's bottom-left at (860, 1780).
        nested.SetAnchors({0, 0}, {0.5f, 1});
        nested.SetPivot({0, 0});
        nested.SetSizeDelta({0, -20});
        nested.SetAnchoredPosition({5, 10});
    }

    RectTransform& Child(const char* name, Transform& parent) {
        return RectTransform::Of(world.MainScene().CreateGameObject(name, &parent));
    }

    World world;
    Canvas& canvas = testing::MakeCanvas(world);
    // Declaration order matters: nested is created under corner, and all of them exist before the
    // constructor body lays them out.
    RectTransform& stretched = Child("stretched", canvas.transform());
    RectTransform& corner = Child("corner", canvas.transform());
    RectTransform& nested = Child("nested", corner.transform());
};

TEST_F(RectLayoutTest, AnchorsPivotsAndNestingAgainstHandComputedRects) {
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas.Size(), Vector2(1080, 1920));
    ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), {0, 0, 540, 960});

    ExpectRect(stretched.LocalRect(), {-490, -860, 980, 1720});
    ExpectRect(stretched.ScreenRect(), {30, 60, 490, 860});
    ExpectRect(corner.ScreenRect(), {430, 890, 100, 50});
    EXPECT_EQ(nested.Size(), Vector2(100, 80));
    ExpectRect(nested.ScreenRect(), {432.5f, 895, 50, 40});
    // Under a canvas the world is the screen: the pivot's world position is its screen point.
    const Vector3 pivot = nested.transform().Position();
    EXPECT_NEAR(pivot.x, 432.5f, 1e-3f);
    EXPECT_NEAR(pivot.y, 895, 1e-3f);

    // The Transform's scale works around the pivot, for rects and hits alike.
    nested.transform().SetLocalScale({2, 2, 1});
    // The pivot is the bottom-left corner, so that stays put while the far edges move out to 532.5
    // and 975. The hits below try the corner itself and points close to either side of those
    // edges.
    ExpectRect(nested.ScreenRect(), {432.5f, 895, 100, 80});
    EXPECT_TRUE(nested.Contains({432.5f, 895}));
    EXPECT_TRUE(nested.Contains({532, 974}));
    EXPECT_FALSE(nested.Contains({533, 900}));
    EXPECT_FALSE(nested.Contains({500, 976}));
}

TEST_F(RectLayoutTest, ChangesUpTheChainReachEveryRectBelow) {
    nested.transform().SetLocalScale({2, 2, 1});
    world.Screen() = {1080, 1920};  // scale 1 now: the same layout at twice the pixels
    ExpectRect(corner.ScreenRect(), {860, 1780, 200, 100});
    ExpectRect(stretched.ScreenRect(), {60, 120, 980, 1720});

    corner.SetSizeDelta({400, 100});  // grows to the left; the nested rect keeps to its left edge
    // The right edge of corner stays at 1060, so its left edge moves from 860 to 660 and nested
    // starts at 665. Size leaves out the object's own scale of 2.
    EXPECT_EQ(nested.Size(), Vector2(200, 80));
    const Vector3 bottomLeft = nested.WorldCorners()[0];
    EXPECT_NEAR(bottomLeft.x, 665, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, 1790, 1e-3f);

    nested.transform().SetParent(&stretched.transform(), false);  // laid out anew in the new parent
    EXPECT_EQ(nested.Size(), Vector2(490, 1700));
    EXPECT_EQ(nested.AnchoredPosition(), Vector2(5, 10));
    const Vector3 before = nested.WorldCorners()[0];
    nested.transform().SetParent(&corner.transform());  // keeping the world position
    // The size comes from the new parent again, so only the position can be kept. The corner
    // compared is also the pivot, which a change of size does not move.
    EXPECT_EQ(nested.Size(), Vector2(200, 80));
    const Vector3 after = nested.WorldCorners()[0];
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(RectLayoutTest, TheTransformAndTheAnchoredPositionAlwaysAgree) {
    // A tween moves the Transform: the anchored position follows, and later edits keep it.
    const Vector3 local = stretched.transform().LocalPosition();
    // Local positions are in canvas units, not pixels, so the 30 is added in full to the anchored
    // 10 although the scale is 0.5.
    stretched.transform().SetLocalPosition(local + Vector3(30, 0, 0));
    EXPECT_EQ(stretched.AnchoredPosition(), Vector2(40, 20));
    stretched.SetSizeDelta({0, 0});
    EXPECT_EQ(stretched.AnchoredPosition(), Vector2(40, 20));
    EXPECT_EQ(stretched.transform().LocalPosition(), local + Vector3(30, 0, 0));

    // Changing anchors keeps the anchored position and moves the object.
    stretched.SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(stretched.AnchoredPosition(), Vector2(40, 20));
    // Without an anchor span or a size delta the rect is empty, and (40, 20) units from the canvas
    // corner is (20, 10) in pixels.
    ExpectRect(stretched.ScreenRect(), {20, 10, 0, 0});

    // An object placed before it had a RectTransform keeps its place.
    GameObject& placed = world.MainScene().CreateGameObject("placed", &canvas.transform());
    placed.transform().SetLocalPosition({100, 50, 7});
    RectTransform& rect = RectTransform::Of(placed);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(100, 50));
    EXPECT_EQ(placed.transform().LocalPosition(), Vector3(100, 50, 7));
}

TEST_F(RectLayoutTest, AFreshChildSitsAtItsAnchorWhateverItsParentsPivot) {
    // A button pivoted at its bottom edge with a label stretched over it and no anchoredPosition given: the
    // label covers the button, it does not stay at the button's pivot half a button too low.
    world.Screen() = {1080, 1920};
    RectTransform& button = Child("button", canvas.transform());
    button.SetAnchors({0.5f, 0}, {0.5f, 0});
    button.SetPivot({0.5f, 0});
    button.SetSizeDelta({520, 170});
    // The button now covers 280..800 by 80..250. Its centre is 85 above its pivot, a gap the label
    // must bridge with an anchored position of zero.
    button.SetAnchoredPosition({0, 80});
    RectTransform& label = Child("label", button.transform());
    label.SetAnchors({0, 0}, {1, 1});
    label.SetSizeDelta({0, 0});
    EXPECT_EQ(label.AnchoredPosition(), Vector2(0, 0));
    ExpectRect(label.ScreenRect(), button.ScreenRect());

    // Built before its parent's layout is set, and read only afterwards: the same.
    RectTransform& early = Child("early", button.transform());
    // The icon gets no layout of its own, so it has to follow when early is given its pivot,
    // anchors and size afterwards.
    RectTransform& icon = Child("icon", early.transform());
    early.SetPivot({0, 0});
    early.SetAnchors({0, 0}, {1, 1});
    early.SetSizeDelta({0, 0});
    EXPECT_EQ(icon.AnchoredPosition(), Vector2(0, 0));
    const Vector3 centre = icon.transform().Position();
    EXPECT_NEAR(centre.x, button.ScreenRect().Center().x, 1e-3f);
    EXPECT_NEAR(centre.y, button.ScreenRect().Center().y, 1e-3f);
}

TEST_F(RectLayoutTest, RotationTurnsTheHitArea) {
    world.Screen() = {1080, 1920};
    RectTransform& bar = Child("bar", canvas.transform());
    bar.SetSizeDelta({200, 50});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    // Turned, the bar covers 515..565 by 860..1060. This point is inside only because of the turn,
    // and the next would be inside only without it.
    EXPECT_TRUE(bar.Contains({540, 1050}));
    EXPECT_FALSE(bar.Contains({630, 960}));
    ExpectRect(bar.ScreenRect(), {515, 860, 50, 200});
    bar.transform().SetLocalScale({0, 1, 1});  // squashed flat: covers nothing
    EXPECT_FALSE(bar.Contains({540, 960}));
    // A scale of 0 cannot be undone, so no local point exists and the result is empty.
    EXPECT_FALSE(bar.ScreenToLocalPoint({540, 960}).has_value());
}

TEST(ImageFill, VisibleRectOfLinearFills) {
    World world;
    Canvas& canvas = testing::MakeCanvas(world);
    GameObject& go = world.MainScene().CreateGameObject("bar", &canvas.transform());
    RectTransform::Of(go).SetSizeDelta({200, 100});
    Image& image = go.AddComponent<Image>();
    struct Case {
        Image::Type type;
        Image::FillMethod method;
        int origin;
        float amount;
        Rect expected;
    };
    using enum Image::FillMethod;
    // The rect is 200x100 around its centre. A quarter of the width is 50, starting at -100 for
    // origin 0 and ending at 100 for origin 1; vertical fills start at the bottom for 0 and at the
    // top for 1. The simple and radial rows report the full rect.
    const Case cases[] = {
        {Image::Type::Simple, Horizontal, 0, 0.25f, {-100, -50, 200, 100}},
        {Image::Type::Filled, Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
        {Image::Type::Filled, Horizontal, 1, 0.25f, {50, -50, 50, 100}},
        {Image::Type::Filled, Vertical, 0, 0.5f, {-100, -50, 200, 50}},
        {Image::Type::Filled, Vertical, 1, 0.5f, {-100, 0, 200, 50}},
        {Image::Type::Filled, Horizontal, 0, 3, {-100, -50, 200, 100}},  // clamped to 1
        {Image::Type::Filled, Radial360, 2, 0.3f, {-100, -50, 200, 100}},
    };
    for (const Case& c : cases) {
        // One image serves every row, so each row sets all four properties and inherits nothing.
        image.SetType(c.type);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        ExpectRect(image.VisibleLocalRect(), c.expected);
    }
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    // The 0.3 is left over from the last row of the table, so a row added after it changes this
    // number.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.3f);  // unchanged
}

}  // namespace
}  // namespace tidepool::engine

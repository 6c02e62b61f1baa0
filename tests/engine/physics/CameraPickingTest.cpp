/*
 * Taps world positions through a camera and checks which objects' pointer handlers respond. Each
 * tap is projected to a screen point, sent to the event system as a press and a release, and
 * followed by one frame; handlers append their object's name and the event to a shared log that
 * the tests compare in full. The log has to be cleared between taps, or earlier entries would
 * count towards the next check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::engine {
namespace {

class PressCounter final : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    explicit PressCounter(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { _log.push_back(gameObject().Name() + " down"); }
    void OnPointerClick(PointerEventData&) override { _log.push_back(gameObject().Name() + " click"); }

private:
    std::vector<std::string>& _log;
};

// Members initialise in declaration order, and the order matters: MakeCamera needs the world, and
// MakeCrate needs both the world and the log.
struct PickingScene : ::testing::Test {
    std::vector<std::string> log;  // outlives the world
    World world;
    Camera& camera = MakeCamera();
    GameObject& crate = MakeCrate("crate", {0, 0, 0});

    Camera& MakeCamera() {
        GameObject& go = world.MainScene().CreateGameObject("camera");
        go.transform().SetPosition({0, 0, -10});
        Camera& cam = go.AddComponent<Camera>();
        go.AddComponent<CameraPhysicsRaycaster>();
        return cam;
    }
    GameObject& MakeCrate(const std::string& name, Vector3 at) {
        GameObject& go = world.MainScene().CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        // The handler sits on the parent of the collider's object, as handlers often do.
        GameObject& lid = world.MainScene().CreateGameObject(name + " lid", &go.transform());
        // With a height of 0.5 centred 0.75 above the crate, the lid spans 0.5 to 1.0, so a tap
        // aimed at y = 0.8 meets the lid and not the crate's own box.
        lid.transform().SetLocalPosition({0, 0.75f, 0});
        lid.AddComponent<BoxCollider>(Vector3{1, 0.5f, 1});
        go.AddComponent<PressCounter>(log);
        return go;
    }
    void Tap(Vector3 world_point) {
        const Vector3 screen = camera.WorldToScreenPoint(world_point);
        auto& events = world.System<EventSystem>();
        // Press and release share one point and both come before the frame, so a tap can count as
        // a click.
        events.PointerDown(0, {screen.x, screen.y});
        events.PointerUp(0, {screen.x, screen.y});
        world.Frame();
    }
};

TEST_F(PickingScene, PressOnAColliderReachesTheNearestHandlerAndEmptySpaceReachesNone) {
    Tap({0, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"crate down", "crate click"}));
    log.clear();
    Tap({0, 0.8f, 0});  // the lid: its handler is on the parent
    EXPECT_EQ(log, (std::vector<std::string>{"crate down", "crate click"}));
    log.clear();
    Tap({3, 0, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(PickingScene, DisabledOrInactiveHandlersAndHiddenLayersGetNothing) {
    crate.GetComponent<PressCounter>()->SetEnabled(false);
    Tap({0, 0, 0});
    EXPECT_TRUE(log.empty());
    // Each cause is undone before the next is tried, so an empty log can only come from the one
    // under test.
    crate.GetComponent<PressCounter>()->SetEnabled(true);
    camera.SetCullingMask(~1u);  // the camera no longer sees the Default layer
    Tap({0, 0, 0});
    EXPECT_TRUE(log.empty());
    camera.SetCullingMask(~0u);
    camera.gameObject().GetComponent<CameraPhysicsRaycaster>()->SetEnabled(false);
    Tap({0, 0, 0});
    EXPECT_TRUE(log.empty());
}

TEST_F(PickingScene, UserInterfaceOnTopTakesThePressFirst) {
    GameObject& canvasObject = world.MainScene().CreateGameObject("canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = world.MainScene().CreateGameObject("panel", &canvasObject.transform());
    RectTransform& rect = RectTransform::Of(panel);
    // Anchors from corner to corner stretch the panel over the whole canvas, so it covers the
    // crate's screen point.
    rect.SetAnchors({0, 0}, {1, 1});
    panel.AddComponent<Image>();
    panel.AddComponent<PressCounter>(log);
    world.Frame();
    Tap({0, 0, 0});
    // Exact equality also shows that the crate behind the panel heard nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel click"}));
}

}  // namespace
}  // namespace tidepool::engine

/*
 * Checks which 2D contact callbacks are sent, to whom and in what order. Recorders, or a small
 * behaviour that destroys what it meets, write each callback as a text line into a log shared by
 * the objects of a test. A test builds a scene, runs it until it has settled, often clears the
 * log, then makes one change and reads the lines that follow. The expected order is exits before
 * enters, older colliders before newer ones, and both sides of a pair together.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/PhysicsWorld2D.h"
#include "tests/engine/physics2d/Physics2DTestScene.h"

namespace tidepool::engine {
namespace {

using test2d::ContactRecorder;
using test2d::LinesOf;
using test2d::MakeBall;
using test2d::MakeGroundBox;

using Log = std::vector<std::string>;

// Moves its object along x by a fixed amount every frame, as a tween would.
class Slide final : public Behaviour {
public:
    explicit Slide(float perFrame) : _perFrame(perFrame) {}
    void Update() override { transform().Translate({_perFrame, 0, 0}, Transform::Space::World); }

private:
    float _perFrame;
};

// Checks that what a listener heard about one partner is enter, then at least one stay, then exit.
void ExpectEnterStaysExit(const std::vector<std::string>& heard, const std::string& kind,
                          const std::string& other) {
    std::vector<std::string> lines;
    for (const auto& line : heard)
        if (line.ends_with(" " + other)) lines.push_back(line);
    // Guards the front and back calls below, which need a line to exist. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    ASSERT_GE(lines.size(), 3u) << kind;
    EXPECT_EQ(lines.front(), kind + "Enter " + other);
    EXPECT_EQ(lines.back(), kind + "Exit " + other);
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], kind + "Stay " + other);
}

TEST(Contacts2D, CollisionEnterStaysExitInOrderOnBothSides) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& ground = MakeGroundBox(world, {0, -0.5f}, {10, 1});
    ground.AddComponent<ContactRecorder>(log, "ground");
    GameObject& ball = MakeBall(world, {0, 2}, 0.5f);
    auto& ballEars = ball.AddComponent<ContactRecorder>(log, "ball");
    world.RunFor(1.5);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "ground CollisionEnter Ball") << "the older collider hears first";
    EXPECT_EQ(log[1], "ball CollisionEnter Ground");
    // Hitting the ground at about sqrt(2 g h) = 5.4 m/s; the normal points from the ground to the ball.
    EXPECT_GT(ballEars.lastEnter.relativeVelocity.y, 4.f);
    EXPECT_NEAR(ballEars.lastEnter.normal.y, 1.f, 1e-4f);

    // Throws the ball up to break the contact. It is about 3.8 higher after half a second and
    // would need about two seconds to land, so no second enter follows the exit.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 10});
    world.RunFor(0.5);
    ExpectEnterStaysExit(LinesOf(log, "ground"), "Collision", "Ball");
    ExpectEnterStaysExit(LinesOf(log, "ball"), "Collision", "Ground");
}

TEST(Contacts2D, ListenersOnTheBodyObjectHearTheirChildColliders) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& cart = world.MainScene().CreateGameObject("Cart");
    cart.transform().SetPosition({0, 1, 0});
    // The body sits on the parent and the collider on the child, so a contact of the wheel also
    // concerns the cart, which has no collider of its own.
    cart.AddComponent<Rigidbody2D>();
    cart.AddComponent<ContactRecorder>(log, "cart");
    GameObject& wheel = world.MainScene().CreateGameObject("Wheel", &cart.transform());
    wheel.AddComponent<CircleCollider2D>();
    wheel.AddComponent<ContactRecorder>(log, "wheel");
    world.RunFor(1.0);
    ASSERT_GE(log.size(), 2u);
    // The object that holds the collider hears first and the object that holds the body second.
    EXPECT_EQ(log[0], "wheel CollisionEnter Ground");
    EXPECT_EQ(log[1], "cart CollisionEnter Ground");
}

TEST(Contacts2D, KinematicTriggerMovedByItsTransformEntersAndLeaves) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    // A post standing alone (static geometry) and a ball asleep on the ground: the sweeping trigger must
    // notice both, though neither moves.
    MakeGroundBox(world, {0, -0.5f}, {30, 1});
    GameObject& post = MakeGroundBox(world, {0, 3}, {0.5f, 0.5f}, "Post");
    post.AddComponent<ContactRecorder>(log, "post");
    GameObject& ball = MakeBall(world, {4, 0.5f}, 0.5f, "Ball");
    ball.AddComponent<ContactRecorder>(log, "ball");
    world.RunFor(1.5);
    // The sweep below only tests waking and noticing if the ball is really asleep, so the test
    // stops here if it is not.
    ASSERT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
    log.clear();

    GameObject& sweeper = world.MainScene().CreateGameObject("Sweeper");
    sweeper.transform().SetPosition({-4, 2, 0});
    sweeper.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = sweeper.AddComponent<BoxCollider2D>();
    // Four high and centred at y = 2, the sweeper spans y from 0 to 4. That covers the post around
    // y = 3 and the ball, and touches the ground's top at 0.
    box.SetSize({1, 4});
    box.SetTrigger(true);
    sweeper.AddComponent<ContactRecorder>(log, "sweeper");
    sweeper.AddComponent<Slide>(0.1f);
    // Each step of 0.1 is small next to the overlaps: the sweeper meets the post while its centre
    // is between x = -0.75 and 0.75, about 15 frames, which leaves time for stays between enter
    // and exit.
    world.RunFor(2.5);  // 150 frames: from x = -4 to x = 11

    ExpectEnterStaysExit(LinesOf(log, "post"), "Trigger", "Sweeper");
    ExpectEnterStaysExit(LinesOf(log, "ball"), "Trigger", "Sweeper");
    std::vector<std::string> heard = LinesOf(log, "sweeper");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerEnter Post"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerExit Post"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerEnter Ball"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerExit Ball"), 1);
    // The ground reaches from x = -15 to 15 and the sweep ends at 11, so the contact is never lost
    // and there is a single enter.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerEnter Ground"), 1)
        << "it slides through the ground too";
    EXPECT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping() || ball.transform().Position().y < 0.6f)
        << "a trigger pushes nothing";
}

TEST(Contacts2D, StaticGeometryNeverTriggersItself) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& zone = MakeGroundBox(world, {0, 0}, {2, 2}, "Zone");
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>(log, "zone");
    // The wall spans x from -0.5 to 1.5 and the zone from -1 to 1, so they overlap from the start.
    // The silence comes from both being static, not from a gap between them.
    MakeGroundBox(world, {0.5f, 0}, {2, 2}, "Wall");
    world.RunFor(0.5);
    EXPECT_TRUE(log.empty());
}

TEST(Contacts2D, TogglingIsTriggerTurnsACollisionIntoATrigger) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& ground = MakeGroundBox(world, {0, -0.5f}, {10, 1});
    ground.AddComponent<ContactRecorder>(log, "ground");
    MakeBall(world, {0, 0.5f}, 0.5f);
    world.RunFor(0.5);
    // Drops the enter and stays of the resting ball, so the first line left belongs to the switch.
    // The ball has no recorder, so the log holds the ground's lines alone.
    log.clear();
    // Changes the kind of a contact that is still touching. The listener sees the old kind end and
    // the new one begin, though nothing has moved.
    ground.GetComponent<Collider2D>()->SetTrigger(true);
    world.RunFrames(2);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "ground CollisionExit Ball") << "exits go before enters";
    EXPECT_EQ(log[1], "ground TriggerEnter Ball");
}

TEST(Contacts2D, ExitsGoBeforeEntersAcrossPairs) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& zone = MakeGroundBox(world, {0, 0}, {2, 2}, "Zone");
    zone.GetComponent<Collider2D>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>(log, "zone");
    // The arriving ball is the older collider, so its pair sorts first.
    GameObject& arriving = MakeBall(world, {10, 0}, 0.5f, "Arriving");
    GameObject& leaving = MakeBall(world, {0, 0}, 0.5f, "Leaving");
    // Without gravity both balls stay where they are put, so the swap below is the only cause of
    // new enters and exits.
    for (GameObject* go : {&arriving, &leaving}) go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    world.RunFrames(3);
    ASSERT_EQ(LinesOf(log, "zone").front(), "TriggerEnter Leaving");
    log.clear();
    // Both moves are made before the next frame, so one update has to deal with the exit and the
    // enter together. Pair order alone would put the older Arriving first, so seeing Leaving first
    // shows that exits take precedence.
    leaving.transform().SetPosition({10, 5, 0});
    arriving.transform().SetPosition({0, 0, 0});
    world.RunFrames(2);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "zone TriggerExit Leaving");
    EXPECT_EQ(log[1], "zone TriggerEnter Arriving");
}

TEST(Contacts2D, RebuildingATriggerAroundASleepingBodyKeepsItInside) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    MakeGroundBox(world, {0, -0.5f}, {10, 1});
    GameObject& zone = MakeGroundBox(world, {0, 1}, {2, 2}, "Zone");
    auto& box = *zone.GetComponent<BoxCollider2D>();
    box.SetTrigger(true);
    zone.AddComponent<ContactRecorder>(log, "zone");
    GameObject& ball = MakeBall(world, {0, 0.5f}, 0.5f);
    world.RunFor(1.5);
    ASSERT_TRUE(ball.GetComponent<Rigidbody2D>()->IsSleeping());
    log.clear();
    // The resized and shifted zone spans x from -1.3 to 1.7 and y from -0.5 to 2.5, so it still
    // holds the whole ball. Rebuilding the shape must therefore not show up as an exit and a new
    // enter.
    box.SetSize({3, 3});
    zone.transform().SetPosition({0.2f, 1, 0});
    world.RunFor(0.5);
    // Without this the loop below would pass on an empty log, although a lost contact also leaves
    // no lines.
    ASSERT_FALSE(log.empty());
    for (const auto& line : log) EXPECT_EQ(line, "zone TriggerStay Ball");
}

TEST(Contacts2D, DisablingWhileTouchingExitsAtOnceAndEnablingEntersAfterTheNextStep) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& ground = MakeGroundBox(world, {0, -0.5f}, {10, 1});
    ground.AddComponent<ContactRecorder>(log, "ground");
    GameObject& zone = MakeGroundBox(world, {0, 0.5f}, {2, 2}, "Zone");
    zone.GetComponent<Collider2D>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>(log, "zone");
    GameObject& ball = MakeBall(world, {0, 0.5f}, 0.5f);
    ball.AddComponent<ContactRecorder>(log, "ball");
    world.RunFor(1.0);
    auto& collider = *ball.GetComponent<Collider2D>();
    // Makes sure there is a contact to end, as the exits expected below depend on it.
    ASSERT_TRUE(collider.IsTouching(*ground.GetComponent<Collider2D>()));
    log.clear();

    collider.SetEnabled(false);
    // The log is read before any frame has run, so the exits must have been sent inside
    // SetEnabled. The ground was made before the zone, so its pair comes first, and within each
    // pair the older collider hears first.
    EXPECT_EQ(log, (Log{"ground CollisionExit Ball", "ball CollisionExit Ground", "zone TriggerExit Ball",
                        "ball TriggerExit Zone"}))
        << "sent right away, to both sides, in pair order";
    EXPECT_FALSE(collider.IsTouching(*ground.GetComponent<Collider2D>()));
    log.clear();
    world.RunFor(0.5);
    EXPECT_TRUE(log.empty()) << "a disabled collider takes no part";

    collider.SetEnabled(true);
    // Unlike disabling, enabling sends nothing by itself. The enters come once the world has run
    // again.
    EXPECT_TRUE(log.empty());
    world.RunFrames(2);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "ground CollisionEnter Ball");
    // Each pair writes two lines, one per side, so the zone's pair starts at index 2.
    EXPECT_EQ(log[2], "zone TriggerEnter Ball");

    // Switching the body off works the same way.
    log.clear();
    ball.GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    world.RunFor(0.3);
    EXPECT_TRUE(log.empty());
    std::vector<Collider2D*> found;
    // Asks at the ball's own position, where its collider would be found if it still took part.
    // The result is searched for that one collider because the zone covers the same spot and may
    // be listed.
    world.System<PhysicsWorld2D>().OverlapCircleAll(ball.GetComponent<Rigidbody2D>()->Position(), 0.1f,
                                                    PhysicsWorld2D::kDefaultRaycastLayers, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), &collider), 0) << "queries do not see it either";
}

TEST(Contacts2D, DestroyedObjectsLeaveTheirPartnersWithExitsAndHearNothingMore) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& ground = MakeGroundBox(world, {0, -0.5f}, {10, 1});
    ground.AddComponent<ContactRecorder>(log, "ground");
    GameObject& ball = MakeBall(world, {0, 0.5f}, 0.5f);
    ball.AddComponent<ContactRecorder>(log, "ball");
    world.RunFor(0.5);
    log.clear();
    world.Destroy(ball);
    world.RunFrames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ground CollisionExit Ball");
    // Destruction ends the contact for the ground exactly once, and the line can still name the
    // ball.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ground CollisionExit Ball"), 1);
    EXPECT_TRUE(LinesOf(log, "ball").size() <= 1u) << "at most the stay of the frame it died in";
    log.clear();
    world.RunFor(0.5);
    EXPECT_TRUE(log.empty());
}

// Destroys whatever enters its trigger, and disables itself after a few.
class Incinerator final : public Behaviour {
public:
    explicit Incinerator(Log& log) : _log(log) {}
    // Logs the name before destroying anything, so the "burn" line comes ahead of the "gone" line
    // even if disabling the collider sends the exit at once.
    void OnTriggerEnter2D(Collider2D& other) override {
        _log.push_back("burn " + other.gameObject().Name());
        world().Destroy(other.gameObject());
        // Destroying twice, and touching the dying object's components, is harmless within the frame.
        world().Destroy(other.gameObject());
        // Disabling a touching collider ends its contacts, and so does destroying its object. The
        // test below counts the "gone" lines to check that both together still give a single exit.
        other.SetEnabled(false);
    }
    void OnTriggerExit2D(Collider2D& other) override { _log.push_back("gone " + other.gameObject().Name()); }

private:
    // Held by reference, so the log has to outlive the world that owns this behaviour.
    Log& _log;
};

TEST(Contacts2D, DestroyingInsideACallbackIsSafe) {
    Log log;  // outlives the world: its teardown still sends exits
    World world;
    GameObject& pit = MakeGroundBox(world, {0, 0}, {6, 1}, "Pit");
    pit.GetComponent<Collider2D>()->SetTrigger(true);
    pit.AddComponent<Incinerator>(log);
    // The centres are 0.55 apart and the balls 0.5 wide, so they fall without touching each other.
    // They run from x = -2.5 to 2.45, inside the pit's -3 to 3, and each starts 0.1 higher than
    // the one before, which spreads out the arrivals.
    for (int i = 0; i < 10; ++i) {
        GameObject& ball =
            MakeBall(world, {-2.5f + 0.55f * static_cast<float>(i), 2.f + 0.1f * static_cast<float>(i)},
                     0.25f, "Ball" + std::to_string(i));
        ball.AddComponent<ContactRecorder>(log, "ball" + std::to_string(i));
    }
    // The highest ball has about 2.15 to fall, roughly 0.7 seconds, so two seconds leave time for
    // every burn and removal.
    world.RunFor(2.0);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Ball" + std::to_string(i);
        EXPECT_EQ(std::count(log.begin(), log.end(), "burn " + name), 1) << name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "gone " + name), 1) << name;
    }
    // The pit alone is left, so the balls have really been removed from the scene and not just
    // switched off.
    EXPECT_EQ(world.MainScene().ObjectCount(), 1u);
}

}  // namespace
}  // namespace tidepool::engine

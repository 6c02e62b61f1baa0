/*
 * Checks the order in which the world calls behaviours during frames, activation, spawning and
 * destruction, along with object lookup, prefabs and world systems. A Recorder writes its tag and
 * the hook's name to a shared Journal, and the tests compare that journal with the expected
 * sequence after each step. Some hooks run at once, inside AddComponent or SetActive, while others
 * wait for world.Frame(), so the tests look at the journal both before and after a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::engine {
namespace {

using Journal = std::vector<std::string>;

// Behaviour that notes its lifecycle calls as tag.hook, such as a.Update. It holds a reference to
// the journal, not a copy, so the journal must outlive it.
class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    // Optional extra steps, run after the hook has been noted, so the hook's own entry comes
    // before those it causes. They are set after AddComponent, so onAwake takes effect only if the
    // object is still inactive at that point.
    std::function<void(Recorder&)> onAwake, onUpdate;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + "." + what); }
    Journal& _journal;
    std::string _tag;
};

// Drops the lines that hold fragment anywhere in them. Tests use it to leave out FixedUpdate,
// which depends on accumulated time, or the entries of one tag.
Journal Without(const Journal& journal, const std::string& fragment) {
    Journal out;
    for (const auto& line : journal)
        if (line.find(fragment) == std::string::npos) out.push_back(line);
    return out;
}

TEST(Lifecycle, FirstFramesRunInOrder) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& go = world.MainScene().CreateGameObject("a");
    go.AddComponent<Recorder>(journal, "a");
    // On an active object AddComponent runs Awake and OnEnable before it returns; Start waits for
    // the first frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    world.Frame();  // 1/60 s: no fixed step is due yet (0.02 s)
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    world.Frame();  // 2/60 s = 0.0333: one fixed step
    EXPECT_EQ(journal, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, FixedStepsFollowGameTime) {
    World world;
    world.RunFrames(60);
    EXPECT_EQ(world.Time().FixedStepCount(), 50);  // one second of 0.02 s steps
    world.Time().SetTimeScale(0.5f);
    world.RunFrames(60);
    // At half speed 60 frames add 0.5 s of game time, which is 25 steps: 50 + 25 = 75.
    EXPECT_EQ(world.Time().FixedStepCount(), 75);
    world.Time().SetTimeScale(0.f);
    world.RunFrames(60);
    EXPECT_EQ(world.Time().FixedStepCount(), 75);
    // Unscaled time counts all 180 frames, 3 s. Game time is 1 + 0.5 + 0 = 1.5 s.
    EXPECT_NEAR(world.Time().UnscaledTime(), 3.f, 1e-4);
    EXPECT_NEAR(world.Time().Time(), 1.5f, 1e-4);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisabledBehaviourStillAwakes) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& parent = world.MainScene().CreateGameObject("parent");
    parent.SetActive(false);
    GameObject& child = world.MainScene().CreateGameObject("child", &parent.transform());
    auto& recorder = child.AddComponent<Recorder>(journal, "c");
    // Under an inactive parent not even Awake has run.
    EXPECT_TRUE(journal.empty());
    recorder.SetEnabled(false);
    parent.SetActive(true);
    // The first activation wakes a disabled behaviour too, but OnEnable, Start and the updates
    // wait until it is enabled.
    EXPECT_EQ(journal, (Journal{"c.Awake"}));
    world.Frame();
    EXPECT_EQ(journal, (Journal{"c.Awake"}));
    recorder.SetEnabled(true);
    world.Frame();
    // A fixed step is due in this second frame, at 0.033 s, so fixed entries are left out.
    EXPECT_EQ(Without(journal, "Fixed"), (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST(Lifecycle, ObjectCreatedDuringAwakeAndDestroyedDuringUpdate) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    Ref<GameObject> spawned;
    GameObject& spawner = world.MainScene().CreateGameObject("spawner");
    auto& s = spawner.AddComponent<Recorder>(journal, "s");
    (void)s;
    // A second behaviour whose Awake creates another object with its own recorder.
    auto& maker = world.MainScene().CreateGameObject("maker");
    auto& m = maker.AddComponent<Recorder>(journal, "m");
    (void)m;
    journal.clear();

    GameObject& host = world.MainScene().CreateGameObject("host");
    // The object stays inactive until onAwake is set; otherwise AddComponent would run Awake
    // before the step was in place.
    host.SetActive(false);
    auto& h = host.AddComponent<Recorder>(journal, "h");
    h.onAwake = [&](Recorder& self) {
        GameObject& kid = self.scene().CreateGameObject("kid");
        kid.AddComponent<Recorder>(journal, "k");
        spawned = &kid;
    };
    h.onUpdate = [&](Recorder& self) {
        if (spawned) self.scene().Destroy(*spawned);
    };
    host.SetActive(true);
    // The kid is created active, so its Awake and OnEnable both finish inside h's Awake, ahead of
    // h's own OnEnable.
    EXPECT_EQ(journal, (Journal{"h.Awake", "k.Awake", "k.OnEnable", "h.OnEnable"}));
    journal.clear();

    world.Frame();
    // k was enabled inside h's Awake, so it runs first. Destroyed during h's Update, k still gets its
    // LateUpdate this frame (destruction waits for the end of the frame), then goes.
    const Journal frame = Without(Without(Without(journal, "s."), "m."), "Fixed");
    EXPECT_EQ(frame, (Journal{"k.Start", "h.Start", "k.Update", "h.Update", "k.LateUpdate", "h.LateUpdate",
                              "k.OnDisable", "k.OnDestroy"}));
    EXPECT_FALSE(spawned);
    EXPECT_EQ(world.Find("kid"), nullptr);
}

TEST(Lifecycle, BehaviourEnabledDuringUpdateWaitsForNextFrame) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& a = world.MainScene().CreateGameObject("a");
    auto& first = a.AddComponent<Recorder>(journal, "a");
    world.Frame();
    Ref<Recorder> late;
    first.onUpdate = [&](Recorder& self) {
        // The Ref is empty at first, so only the first Update adds a component and later frames
        // leave it alone.
        if (!late) late = &self.gameObject().AddComponent<Recorder>(journal, "late");
    };
    journal.clear();
    world.Frame();
    // The new component wakes and is enabled at once, but gets no Start, Update or LateUpdate in
    // the frame that added it.
    EXPECT_EQ(Without(journal, "Fixed"), (Journal{"a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}));
    journal.clear();
    world.Frame();
    // Starts that are due run before the frame's updates, so late.Start comes ahead of a.Update
    // even though a is the older behaviour.
    EXPECT_EQ(Without(journal, "Fixed"), (Journal{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST(Lifecycle, RefReadsNullOnlyAfterEndOfFrame) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& go = world.MainScene().CreateGameObject("doomed");
    Ref<GameObject> goRef = go;
    Ref<Recorder> compRef = &go.AddComponent<Recorder>(journal, "d");
    Ref<Transform> childRef = &world.MainScene().CreateGameObject("child", &go.transform()).transform();
    world.MainScene().Destroy(go);
    // Destroy only schedules the removal, so object and component can still be reached until the
    // frame ends.
    EXPECT_TRUE(goRef);
    EXPECT_TRUE(compRef);
    world.Frame();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    // The child was not destroyed by name; it goes with its parent, which is why the object count
    // drops to 0.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.MainScene().ObjectCount(), 0u);
    EXPECT_EQ(journal.back(), "d.OnDestroy");
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& go = world.MainScene().CreateGameObject("keeper");
    auto& r = go.AddComponent<Recorder>(journal, "r");
    // Given a component instead of an object, Destroy removes just that component at the end of
    // the frame.
    world.MainScene().Destroy(r);
    world.Frame();
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "r.OnDestroy");
    EXPECT_TRUE(go.ActiveInHierarchy());
}

TEST(Lifecycle, FindByNameAndTypeSkipsInactive) {
    Journal journal;  // outlives the world: teardown still writes to it
    World world;
    GameObject& a = world.MainScene().CreateGameObject("a");
    GameObject& b = world.MainScene().CreateGameObject("b", &a.transform());
    b.AddComponent<Recorder>(journal, "b");
    EXPECT_EQ(world.Find("b"), &b);
    EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
    a.SetActive(false);
    // Only a was switched off, but b is inactive through it, so the world-wide searches skip it.
    // Passing true to FindObjectOfType includes inactive objects.
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
    // The search through a transform follows the hierarchy and finds inactive children too.
    EXPECT_EQ(a.transform().Find("b"), &b.transform());
}

TEST(Lifecycle, PrefabBuilderMakesFreshTreesUnderParent) {
    World world;
    int built = 0;
    // The builder runs again for each Instantiate, so instances share no objects. It has to attach
    // its root to the given parent and return that root.
    world.Prefabs().Register("crate", [&](Scene& scene, Transform* parent) -> GameObject& {
        ++built;
        GameObject& root = scene.CreateGameObject("crate", parent);
        root.transform().SetLocalPosition({1, 0, 0});
        scene.CreateGameObject("lid", &root.transform());
        return root;
    });
    GameObject& holder = world.MainScene().CreateGameObject("holder");
    holder.transform().SetPosition({10, 0, 0});
    GameObject* local = world.Instantiate("crate", &holder.transform());
    GameObject* kept = world.Instantiate("crate", &holder.transform(), true);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(built, 2);
    // By default the built position counts as local to the holder: 10 + 1 = 11. With true as the
    // last argument it is kept as the world position, so x stays 1.
    EXPECT_FLOAT_EQ(local->transform().Position().x, 11.f);
    EXPECT_FLOAT_EQ(kept->transform().Position().x, 1.f);
    EXPECT_NE(local->transform().Find("lid"), nullptr);
    // The capture has to exist before the failing call in order to record its error. An unknown
    // name gives null and a log entry, not an exception.
    LogCapture log;
    EXPECT_EQ(world.Instantiate("missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
}

}  // namespace
}  // namespace tidepool::engine

namespace tidepool::engine {
namespace {

// A system made during another system's phase hook joins the list after that phase.
struct CountingSystem final : WorldSystem {
    using WorldSystem::WorldSystem;
    // If this order places it ahead of the running spawner, joining the list at once would shift
    // the spawner along, and a loop by index could then call it twice.
    int Order() const override { return -5; }
    void AfterUpdate() override { ++afterUpdates; }
    int afterUpdates = 0;
};
struct SpawningSystem final : WorldSystem {
    using WorldSystem::WorldSystem;
    void AfterUpdate() override {
        ++afterUpdates;
        // System creates the object on first use and returns the same one afterwards, so calling
        // it in each frame adds just one.
        world().System<CountingSystem>();
    }
    int afterUpdates = 0;
};

TEST(WorldSystems, SystemMadeMidPhaseNeitherSkipsNorRepeatsOthers) {
    World world;
    auto& spawner = world.System<SpawningSystem>();
    world.Frame();
    EXPECT_EQ(spawner.afterUpdates, 1);
    // Made during the AfterUpdate phase, it misses that phase and gets its first call in the next
    // frame.
    EXPECT_EQ(world.System<CountingSystem>().afterUpdates, 0);
    world.Frame();
    EXPECT_EQ(spawner.afterUpdates, 2);
    EXPECT_EQ(world.System<CountingSystem>().afterUpdates, 1);
}

}  // namespace
}  // namespace tidepool::engine

/*
 * Drives the animator frame by frame on a virtual clock and checks states, event keys, event frame
 * numbers and transform values against hand-computed ones. Most tests build a Stage from inline
 * controller JSON, queue calls such as Play or SetTrigger, and then run frames, because those
 * calls show in the state info only once an animation update has run. That update falls between
 * Update and LateUpdate, so Hooks observes both sides of it while EventLog records what was
 * delivered and in which frame. Lengths and event times are chosen against the 60 Hz step, so
 * changing either one moves the expected frame numbers.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

// Sixty steps make one second: a state of length 1 gains 1/60 of normalized time per frame at
// speed 1, one of length 0.5 gains 1/30, and an event at 0.25 seconds falls in the 15th frame of
// play.
constexpr float kFrame = 1.f / 60.f;  // the virtual clock's frame, as the frame delta reads it

std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
    // The source name given here comes back in warnings; the test of rejected calls expects the
    // text "no such parameter in test.json".
    return AnimatorController::FromJson(ParseJson(json, "test.json"));
}

// Remembers every animation event it receives, and may act on one.
class EventLog final : public Behaviour {
public:
    struct Heard {
        std::string handler;
        std::string key;
        // Frames are counted from 1, so an event at time 0 of the default state is logged with
        // frame 1 when the stage is fresh.
        long frame;
    };
    std::vector<Heard> heard;
    std::function<void(std::string_view key)> onEvent;

    void OnAnimationEvent(std::string_view handler, std::string_view key) override {
        // The entry is stored before the callback runs, and no member is touched after it, because
        // a callback may disable the animator, deactivate the object or destroy it. The views are
        // copied into strings so the log does not depend on the caller's storage.
        heard.push_back({std::string(handler), std::string(key), world().Time().FrameCount()});
        if (onEvent) onEvent(key);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const Heard& h : heard) keys.push_back(h.key);
        return keys;
    }
    std::vector<long> Frames() const {
        std::vector<long> frames;
        for (const Heard& h : heard) frames.push_back(h.frame);
        return frames;
    }
};

// Game code standing in for a caller: runs whatever the test gives it in Update and LateUpdate.
class Hooks final : public Behaviour {
public:
    // Empty until a test assigns it and may be set back to nullptr, so frames can pass before the
    // scripted action starts. Assigned lambdas usually capture test locals by reference, so no
    // frame may run after those locals are gone.
    std::function<void()> update;
    std::function<void()> lateUpdate;

protected:
    void Update() override {
        if (update) update();
    }
    void LateUpdate() override {
        if (lateUpdate) lateUpdate();
    }
};

// A world with one animated object carrying an event log.
struct Stage {
    // Declared first because members are initialized in declaration order: the actor comes from
    // the world, and the animator and log come from the actor. The three references point into the
    // world, so they must not be used once a test has destroyed the actor.
    World world;
    GameObject& actor;
    Animator& animator;
    EventLog& log;

    explicit Stage(const std::string& json)
        : actor(world.MainScene().CreateGameObject("Actor")),
          animator(actor.AddComponent<Animator>()),
          log(actor.AddComponent<EventLog>()) {
        // No frame has run when the constructor returns. A test can still add children, set
        // parameters or replace the default state before frame 1.
        animator.SetController(Controller(json));
    }
    AnimatorStateInfo Info(int layer = 0) const { return animator.GetCurrentAnimatorStateInfo(layer); }
    // The hooks sit on an object of their own, so what a test does to the actor does not stop
    // them.
    Hooks& AddHooks() { return world.MainScene().CreateGameObject("Game").AddComponent<Hooks>(); }
};

TEST(Animator, PlayAndTriggerTakeEffectInTheAnimationPhaseOfTheFrameTheyAreCalledIn) {
    Stage s(R"({"parameters": [{"name": "Go", "type": "trigger"}],
                "layers": [{"states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 0.5},
                                       {"name": "C", "length": 1}],
                            "transitions": [{"from": "*", "to": "C", "trigger": "Go"}]}]})");
    Hooks& game = s.AddHooks();
    // Uses up frames 1 to 3, so Play is called while A is already running and not on a fresh
    // animator.
    s.world.RunFrames(3);
    std::vector<std::string> seen;
    const auto see = [&] { seen.push_back(std::string(s.Info().name)); };

    game.update = [&] {
        s.animator.Play("B");
        see();
    };
    game.lateUpdate = see;
    s.world.Frame();
    // One frame gives both samples: Update still sees A although Play was just called, and
    // LateUpdate sees B because the animation phase ran in between.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    // Entered at 0 and moved on by the frame's delta in the same update.
    EXPECT_NEAR(s.Info().normalizedTime, kFrame / 0.5f, 1e-6);

    seen.clear();
    game.update = [&] {
        s.animator.SetTrigger("Go");
        // A trigger can be read through GetBool, and it reads true at once, before the animation
        // phase has looked at it.
        EXPECT_TRUE(s.animator.GetBool("Go"));
        see();
    };
    s.world.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C"}));
    EXPECT_NEAR(s.Info().normalizedTime, kFrame, 1e-6);
    EXPECT_FALSE(s.animator.GetBool("Go")) << "the transition consumes its trigger";

    // The hook has to go, or it would set Go again in the next Update. C is also reachable from
    // any state, itself included, so a fresh trigger would restart it and the time would be 1/60
    // where 2/60 is expected.
    game.update = nullptr;
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("C"));
    EXPECT_NEAR(s.Info().normalizedTime, 2 * kFrame, 1e-6) << "nothing restarts C once the trigger is gone";
}

// The name is captured by reference: GCC 12 miscompiles a lambda that copies a string parameter of the
// coroutine inside a co_await expression (a bad free when the awaiter dies).
Routine WaitForStateThenItsLength(Animator& animator, std::string state, std::function<void()> done) {
    // The state string lives in the coroutine frame, so the reference to it stays valid across
    // suspensions. The animator is only a reference there and has to outlive the routine.
    co_await Until([&animator, &state] { return animator.GetCurrentAnimatorStateInfo(0).IsName(state); });
    // The length is read only after the wait above, since before that the current state, and so
    // the length, would still be those of the previous state.
    co_await Seconds(animator.GetCurrentAnimatorStateInfo(0).length);
    done();
}

TEST(Animator, NamedPlaybackWaitsForTheStateThenItsLengthAndEndsAfterItsLastEvent) {
    Stage s(R"({"parameters": [{"name": "Direction", "type": "float", "default": 0}],
                "layers": [{"states": [{"name": "Idle", "length": 1},
                                       {"name": "Open", "length": 0.5, "speedParameter": "Direction",
                                        "events": [{"time": 0.5, "handler": "Anim", "key": "Opened"}]}]}]})");
    Hooks& game = s.AddHooks();
    s.world.RunFrames(2);
    long finished = 0;
    bool started = false;
    game.update = [&] {
        // Update runs in each of the 40 frames, but the exchange returns the old flag and lets
        // only the first one through. Without it Play would restart Open and a new routine would
        // begin every frame.
        if (std::exchange(started, true)) return;
        // Direction defaults to 0 and scales the speed of Open, so the state would stand still and
        // never reach its event unless this is set to 1.
        for (const AnimatorParameter& p : s.animator.Parameters())
            if (p.name == "Direction") s.animator.SetFloat(p.name, 1.f);
        s.animator.Play("Open", 0, 0.f);
        game.StartRoutine(
            WaitForStateThenItsLength(s.animator, "Open", [&] { finished = s.world.Time().FrameCount(); }));
    };
    s.world.RunFrames(40);
    // Played in frame 3: half a second is 30 frames counting frame 3; the routine sees the state in frame 4.
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{32}));
    // The routine starts its half second one frame after playback began: frame 4 plus 30 frames is
    // 34, two frames after the event in frame 32. A caller that waits this way therefore resumes
    // after the last event has been delivered.
    EXPECT_EQ(finished, 34);
}

TEST(Animator, TriggerStaysSetUntilATransitionConsumesIt) {
    Stage s(R"({"parameters": [{"name": "Close", "type": "trigger"}],
                "layers": [{"states": [{"name": "Idle", "length": 1},
                                       {"name": "Open", "length": 1, "events": [{"time": 0, "handler": "H", "key": "opening"}]},
                                       {"name": "Closed", "length": 1}],
                            "transitions": [{"from": "Open", "to": "Closed", "trigger": "Close"}]}]})");
    s.animator.SetTrigger("Close");
    s.world.RunFrames(5);
    EXPECT_TRUE(s.Info().IsName("Idle")) << "Idle has no transition that tests Close";
    EXPECT_TRUE(s.animator.GetBool("Close"));

    // The Play is applied first, and the transitions of Open are tested in the same update, so a
    // single frame goes from Idle through Open to Closed. The event at time 0 of Open fires on the
    // way.
    s.animator.Play("Open");
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("Closed")) << "the trigger set earlier fires as soon as Open is current";
    EXPECT_FALSE(s.animator.GetBool("Close"));
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"opening"}))
        << "a state left as it is entered still fires its entry";

    s.animator.SetTrigger("Close");
    // Resetting before any frame runs withdraws the trigger, so Open now stays current where the
    // same Play led straight to Closed above.
    s.animator.ResetTrigger("Close");
    s.animator.Play("Open");
    s.world.RunFrames(3);
    EXPECT_TRUE(s.Info().IsName("Open"));
}

// Exit times are placed between two frame steps so that the remainder is visible: the new state
// starts with the part of the frame left after the exit point, not with a whole frame and not with
// zero.
TEST(Animator, ExitTimeHoldsATriggeredTransitionBackUntilReachedFromAStateOrFromAnyState) {
    Stage s(R"({"parameters": [{"name": "T", "type": "trigger"}, {"name": "U", "type": "trigger"},
                               {"name": "V", "type": "trigger"}],
                "layers": [{"states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true},
                                       {"name": "C", "length": 1}, {"name": "D", "length": 1}],
                            "transitions": [{"from": "A", "to": "B", "trigger": "T", "exitTime": 0.525},
                                            {"from": "*", "to": "C", "trigger": "U"},
                                            {"from": "*", "to": "D", "trigger": "V", "exitTime": 0.51}]}]})");
    s.world.RunFrames(6);
    s.animator.SetTrigger("T");
    s.world.RunFrames(25);
    EXPECT_TRUE(s.Info().IsName("A"));
    // 6 frames before the trigger and 25 after it make 31/60, about 0.517, which is still short of
    // 0.525. The trigger must wait unconsumed and must not be dropped.
    EXPECT_NEAR(s.Info().normalizedTime, 31 * kFrame, 1e-5);
    EXPECT_TRUE(s.animator.GetBool("T"));
    s.world.Frame();
    // A reached 0.525 inside frame 32; B got the rest of that frame.
    EXPECT_TRUE(s.Info().IsName("B"));
    EXPECT_NEAR(s.Info().normalizedTime, 32 * kFrame - 0.525f, 1e-5);
    EXPECT_FALSE(s.animator.GetBool("T"));

    s.animator.SetTrigger("U");
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("C")) << "no exit time: fires in the next update";
    EXPECT_NEAR(s.Info().normalizedTime, kFrame, 1e-6);

    s.animator.SetTrigger("V");
    // C already has one frame from the U transition, so 29 more bring it to 30/60 = 0.5, below the
    // exit time of 0.51. The next frame reaches about 0.517 and leaves D roughly 0.007.
    s.world.RunFrames(29);
    EXPECT_TRUE(s.Info().IsName("C"));
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("D"));
    EXPECT_NEAR(s.Info().normalizedTime, 31 * kFrame - 0.51f, 1e-5);
}

TEST(Animator, ConditionsOnFloatBoolAndIntParameters) {
    Stage s(R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Grounded", "type": "bool"},
                               {"name": "Jumps", "type": "int"}],
                "layers": [{"states": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 1},
                                       {"name": "Jump", "length": 1}, {"name": "Fall", "length": 1}],
                            "transitions": [
                              {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.5},
                                                                           {"parameter": "Grounded", "mode": "if"}]},
                              {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.1}]},
                              {"from": "*", "to": "Jump", "canTransitionToSelf": false,
                               "conditions": [{"parameter": "Jumps", "mode": "equals", "value": 2}]},
                              {"from": "Jump", "to": "Fall", "conditions": [{"parameter": "Grounded", "mode": "ifNot"}]}]}]})");
    // Each call runs exactly one frame, so every expectation below also says that the change takes
    // a single update. The name is copied into a string so that the result does not depend on the
    // animator's later state.
    const auto stateAfterFrame = [&] {
        s.world.Frame();
        return std::string(s.Info().name);
    };
    s.animator.SetFloat("Speed", 1);
    EXPECT_EQ(stateAfterFrame(), "Idle") << "both conditions must hold";
    s.animator.SetBool("Grounded", true);
    EXPECT_EQ(stateAfterFrame(), "Run");
    s.animator.SetFloat("Speed", 0);
    EXPECT_EQ(stateAfterFrame(), "Idle");
    // Grounded is still true here, which keeps the transition from Jump to Fall closed and lets
    // the next two frames test only whether Jump restarts itself.
    s.animator.SetInt("Jumps", 2);
    EXPECT_EQ(stateAfterFrame(), "Jump");
    EXPECT_EQ(stateAfterFrame(), "Jump");
    EXPECT_NEAR(s.Info().normalizedTime, 2 * kFrame, 1e-6)
        << "a held condition does not restart its own state";
    // Jumps leaves 2 before Grounded is cleared; otherwise the transition from any state would
    // still hold in Fall and could lead back to Jump.
    s.animator.SetInt("Jumps", 3);
    s.animator.SetBool("Grounded", false);
    EXPECT_EQ(stateAfterFrame(), "Fall");
}

// Unlike the Jump transition in the previous test, this one does not set canTransitionToSelf to
// false, so by default a state may be re-entered through it. Each re-entry fires the event at time
// 0 again.
TEST(Animator, AHeldConditionOnAnAnyStateTransitionRestartsItsStateOncePerFrame) {
    Stage s(R"({"parameters": [{"name": "Stunned", "type": "bool"}],
                "layers": [{"states": [{"name": "Idle", "length": 1},
                                       {"name": "Stun", "length": 1, "events": [{"time": 0, "handler": "H", "key": "stun"}]}],
                            "transitions": [{"from": "*", "to": "Stun", "conditions": [{"parameter": "Stunned", "mode": "if"}]}]}]})");
    s.animator.SetBool("Stunned", true);
    s.world.RunFrames(3);
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{1, 2, 3}));
    EXPECT_NEAR(s.Info().normalizedTime, kFrame, 1e-6);
    s.animator.SetBool("Stunned", false);
    s.world.RunFrames(3);
    // The last restart left the state at 1/60, and three undisturbed frames bring it to 4/60.
    EXPECT_NEAR(s.Info().normalizedTime, 4 * kFrame, 1e-6);
}

const char* const kShowController = R"({"layers": [{"states": [
    {"name": "Show", "length": 0.5, "events": [{"time": 0.5, "handler": "Anim", "key": "End"},
                                               {"time": 0, "handler": "Anim", "key": "Start"},
                                               {"time": 0.25, "handler": "Anim", "key": "Mid"}]}]}]})";

TEST(Animator, EventsReachEveryEnabledBehaviourOnTheObjectOncePerCrossing) {
    Stage s(kShowController);
    EventLog& second = s.actor.AddComponent<EventLog>();
    EventLog& disabled = s.actor.AddComponent<EventLog>();
    disabled.SetEnabled(false);
    EventLog& onChild =
        s.world.MainScene().CreateGameObject("Child", &s.actor.transform()).AddComponent<EventLog>();

    // Sixty frames are twice the length of Show, so normalized time reaches about 2, and the
    // second half would expose any event that fired again after the end.
    s.world.RunFrames(60);
    const std::vector<std::string> keys{"Start", "Mid", "End"};
    EXPECT_EQ(s.log.Keys(), keys);
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{1, 15, 30}));
    EXPECT_EQ(s.log.heard[0].handler, "Anim");
    EXPECT_EQ(second.Keys(), keys);
    EXPECT_TRUE(disabled.heard.empty());
    EXPECT_TRUE(onChild.heard.empty());
    EXPECT_GT(s.Info().normalizedTime, 1.9f) << "a finished state keeps counting without firing again";

    // Without a time argument Play restarts even the state that is already current, so all three
    // events are delivered a second time.
    s.animator.Play("Show");
    s.world.RunFrames(30);
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"Start", "Mid", "End", "Start", "Mid", "End"}));
}

TEST(Animator, LoopingStatesFireEveryLoopAndSeveralCrossingsOfOneFrameInTimeOrder) {
    Stage s(R"({"layers": [{"states": [{"name": "Spin", "length": 0.1, "loop": true,
                "events": [{"time": 0.08, "handler": "H", "key": "b"}, {"time": 0.02, "handler": "H", "key": "a"}]}]}]})");
    // One frame advances 12/60 = 0.2 seconds, which is two passes of the 0.1 second state. Each
    // frame must therefore deliver a, b, a, b, finishing one loop before starting the next, and
    // two frames count four loops.
    s.animator.SetSpeed(12);  // two loops a frame
    s.world.RunFrames(2);
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "a", "b"}));
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_NEAR(s.Info().normalizedTime, 4.f, 1e-5) << "the whole part counts the loops";
}

TEST(Animator, NegativeSpeedPlaysBackwardsFromTheEndAndCrossesEventsInReverse) {
    Stage s(R"({"parameters": [{"name": "Direction", "type": "float", "default": 1}],
                "layers": [{"states": [{"name": "Idle", "length": 1},
                                       {"name": "Slide", "length": 1, "speedParameter": "Direction",
                                        "events": [{"time": 0, "handler": "H", "key": "start"}, {"time": 0.25, "handler": "H", "key": "q1"},
                                                   {"time": 0.75, "handler": "H", "key": "q3"}, {"time": 1, "handler": "H", "key": "end"}]}]}]})");
    // Set before Play because the direction in effect when the state is entered decides where a
    // start at 0 lands. With -1 it is the end, and the event at time 1 fires as the entry event.
    s.animator.SetFloat("Direction", -1);
    s.animator.Play("Slide");
    s.world.Frame();
    EXPECT_NEAR(s.Info().normalizedTime, 1 - kFrame, 1e-6) << "played backwards from 0 means from the end";
    EXPECT_FLOAT_EQ(s.Info().speed, -1.f);
    s.world.RunFrames(69);
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"end", "q3", "q1", "start"}));
    // Going down from 1 at 1/60 per frame, 0.75 is reached after 15 frames, 0.25 after 45 and 0
    // after 60. The ten frames after that go below 0 and fire nothing.
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{1, 15, 45, 60}));
    EXPECT_NEAR(s.Info().normalizedTime, 1 - 70 * kFrame, 1e-5)
        << "keeps counting below 0, holding the first pose";

    // Turning round mid-state, as a back-and-forth walk does, crosses the same events forwards again.
    s.animator.SetFloat("Direction", 1);
    // Starts at 1 - 70/60, about -0.167, and ends near 0.333, so it crosses 0 and 0.25 on the way
    // up but not 0.75.
    s.world.RunFrames(30);
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"end", "q3", "q1", "start", "start", "q1"}));

    // A looping state authored with a negative speed wraps round below 0.
    GameObject& wheel = s.world.MainScene().CreateGameObject("Wheel");
    Animator& spinner = wheel.AddComponent<Animator>();
    EventLog& ticks = wheel.AddComponent<EventLog>();
    spinner.SetController(
        Controller(R"({"layers": [{"states": [{"name": "Spin", "length": 0.5, "loop": true, "speed": -1,
                                         "events": [{"time": 0.25, "handler": "H", "key": "tick"}]}]}]})"));
    spinner.Play("Spin");
    const long start = s.world.Time().FrameCount();
    s.world.RunFrames(60);
    // Two passes of half a second run from 1 down to -1. The tick is crossed in the middle of each
    // pass, at frames 15 and 45 after the start, although the second pass lies wholly below 0.
    EXPECT_NEAR(spinner.GetCurrentAnimatorStateInfo(0).normalizedTime, -1.f, 1e-5);
    EXPECT_EQ(ticks.Frames(), (std::vector<long>{start + 15, start + 45}));
}

TEST(Animator, PlayAtANormalisedTimeSkipsEarlierEventsAndNegativeOrNaNKeepsTheTime) {
    Stage s(
        R"({"layers": [{"states": [{"name": "Idle", "length": 1, "events": [{"time": 0, "handler": "H", "key": "idle"}]},
                {"name": "S", "length": 1, "events": [{"time": 0.25, "handler": "H", "key": "e25"},
                                                      {"time": 0.5, "handler": "H", "key": "e50"},
                                                      {"time": 0.75, "handler": "H", "key": "e75"}]}]}]})");
    // Called before the first frame, so it replaces the default state before that has been
    // entered. The third argument is normalized time; with a length of 1 it has the same value as
    // seconds.
    s.animator.Play("S", 0, 0.5f);
    s.world.Frame();
    EXPECT_NEAR(s.Info().normalizedTime, 0.5f + kFrame, 1e-6);
    s.world.RunFrames(19);
    EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"e50", "e75"}))
        << "the entry point itself fires; the default state, replaced before it ever played, does not";
    // The event at 0.5 lies on the entry point and fires in frame 1. The one at 0.75 is 15 frames
    // of play away, and the one at 0.25 is behind the entry point.
    EXPECT_EQ(s.log.Frames(), (std::vector<long>{1, 15}));

    const float before = s.Info().normalizedTime;
    // NaN and negative values mean "keep the current time" for a state that is already playing.
    // The frames run on from about 0.833 to 0.867, with no event crossed again.
    s.animator.Play("S", 0, std::numeric_limits<float>::quiet_NaN());
    s.world.Frame();
    s.animator.Play("S", 0, -1.f);
    s.world.Frame();
    EXPECT_NEAR(s.Info().normalizedTime, before + 2 * kFrame, 1e-5) << "the current state is not restarted";
    EXPECT_EQ(s.log.heard.size(), 2u);

    // There is no time to keep when the state changes, so the same argument enters Idle at 0 and
    // its entry event fires.
    s.animator.Play("Idle", 0, -1.f);
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("Idle"));
    EXPECT_NEAR(s.Info().normalizedTime, kFrame, 1e-6) << "another state starts from its beginning";
    EXPECT_EQ(s.log.Keys().back(), "idle");
}

TEST(Animator, LayersRunTheirOwnStatesAndTheLaterLayerWinsAProperty) {
    Stage s(R"({"parameters": [{"name": "Go", "type": "trigger"}],
                "layers": [{"states": [{"name": "Walk", "length": 1, "loop": true, "tracks": [
                               {"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
                               {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]}]},
                           {"name": "Face", "states": [{"name": "Calm", "length": 2},
                               {"name": "Blink", "length": 0.5, "tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]}],
                            "transitions": [{"from": "Calm", "to": "Blink", "trigger": "Go"}]}]})");
    EXPECT_EQ(s.animator.LayerCount(), 2);
    EXPECT_EQ(s.animator.GetLayerIndex("Face"), 1);
    // Calm has no tracks, so although its layer comes later it must not overwrite the scale that
    // Walk writes.
    s.world.RunFrames(30);
    EXPECT_EQ(s.actor.transform().LocalScale(), Vector3(1, 1, 1))
        << "Calm leaves the scale to the base layer";
    s.animator.SetTrigger("Go");
    s.world.Frame();
    EXPECT_TRUE(s.Info(0).IsName("Walk"));
    EXPECT_TRUE(s.Info(1).IsName("Blink"));
    EXPECT_EQ(s.actor.transform().LocalScale(), Vector3(2, 2, 2));
    // Blink writes only the scale, so the position still comes from Walk in the base layer, which
    // has now played 31 frames.
    EXPECT_NEAR(s.actor.transform().LocalPosition().z, 31 * kFrame, 1e-5)
        << "the base layer goes on underneath";
    // The layer argument limits the call to the second layer. The base layer keeps its time and
    // reaches 32/60.
    s.animator.Play("Calm", 1);
    s.world.Frame();
    EXPECT_TRUE(s.Info(1).IsName("Calm"));
    EXPECT_NEAR(s.Info(0).normalizedTime, 32 * kFrame, 1e-5);
}

TEST(Animator, UnscaledAnimatorsKeepMovingWhileTheGameIsPaused) {
    const char* const json = R"({"layers": [{"states": [{"name": "Pulse", "length": 1, "loop": true,
                                  "events": [{"time": 0.5, "handler": "H", "key": "half"}]}]}]})";
    Stage s(json);
    GameObject& ui = s.world.MainScene().CreateGameObject("Ui");
    Animator& uiAnimator = ui.AddComponent<Animator>();
    EventLog& uiLog = ui.AddComponent<EventLog>();
    uiAnimator.SetController(Controller(json));
    uiAnimator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);

    // With a time scale of 0 the scaled animator gets a delta of zero. It stands at 0 and fires
    // nothing, while the unscaled one plays half a second and delivers its event.
    s.world.Time().SetTimeScale(0);
    s.world.RunFrames(30);
    EXPECT_FLOAT_EQ(s.Info().normalizedTime, 0.f);
    EXPECT_TRUE(s.log.heard.empty());
    EXPECT_NEAR(uiAnimator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
    EXPECT_EQ(uiLog.Keys(), (std::vector<std::string>{"half"}));

    s.world.Time().SetTimeScale(0.5f);
    s.world.RunFrames(30);
    // Thirty frames at half speed add 0.25 to the scaled animator. The unscaled one gains a full
    // 0.5 and reaches 1.
    EXPECT_NEAR(s.Info().normalizedTime, 0.25f, 1e-5);
    EXPECT_NEAR(uiAnimator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f, 1e-5);
}

TEST(Animator, TracksPoseTheObjectAndDescendantsByPathAndHoldTheLastPose) {
    Stage s(R"({"layers": [{"states": [{"name": "Pose", "length": 1, "tracks": [
        {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]},
        {"path": "Arm", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]},
        {"path": "Arm/Hand", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
        {"path": "Missing", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}]}]})");
    // The children are created after the controller was set but before the first frame, and the
    // tracks must still find them by path.
    Transform& arm = s.world.MainScene().CreateGameObject("Arm", &s.actor.transform()).transform();
    Transform& hand = s.world.MainScene().CreateGameObject("Hand", &arm).transform();
    LogCapture capture;

    s.world.RunFrames(15);
    // At a quarter of a second the position is a quarter of the way to 2, the arm is halfway to
    // its key at 0.5 seconds, giving 45 degrees, and the hand scale is 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(s.actor.transform().LocalPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(Quat::EulerAngles(arm.LocalRotation()).y, 45.f, 1e-3);
    EXPECT_NEAR(hand.LocalScale().y, 1.5f, 1e-5);
    s.world.RunFrames(75);
    EXPECT_NEAR(s.actor.transform().LocalPosition().x, 2.f, 1e-6);
    EXPECT_NEAR(Quat::EulerAngles(arm.LocalRotation()).y, 90.f, 1e-3);
    EXPECT_EQ(hand.LocalScale(), Vector3(3, 3, 3));
    // Ninety frames have run by now, so a missing path is reported once and not once per frame,
    // and it does not stop the other tracks.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no child 'Missing'"));

    // A held pose is not written again, so systems that mirror transforms see no change.
    const unsigned armVersion = arm.Version();
    const unsigned handVersion = hand.Version();
    // Time is past the last key of every track, so these frames compute the same pose again. A
    // transform whose version moved would show that it had been written anyway.
    s.world.RunFrames(5);
    EXPECT_EQ(arm.Version(), armVersion);
    EXPECT_EQ(hand.Version(), handVersion);
}

TEST(Animator, HandlersMayDeactivateReplayOrDestroyDuringDelivery) {
    const char* const json = R"({"parameters": [{"name": "Go", "type": "trigger"}],
        "layers": [{"states": [{"name": "Hit", "length": 0.5, "events": [{"time": 0.1, "handler": "H", "key": "first"},
                                                                         {"time": 0.1, "handler": "H", "key": "second"}]},
                               {"name": "Other", "length": 1}, {"name": "Last", "length": 1}],
                    "transitions": [{"from": "Other", "to": "Last", "trigger": "Go"}]}]})";
    // Both events share the time 0.1, so the handler of the first stops the animator while the
    // second is still due in the same update. The two passes stop it through the whole object and
    // through the animator component alone.
    for (const bool wholeObject : {true, false}) {
        Stage s(json);
        EventLog& sibling = s.actor.AddComponent<EventLog>();
        s.log.onEvent = [&](std::string_view key) {
            if (key != "first") return;
            if (wholeObject)
                s.actor.SetActive(false);
            else
                s.animator.SetEnabled(false);
        };
        s.world.RunFrames(10);
        EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"first"}))
            << "no more events from a stopped animator";
        EXPECT_EQ(sibling.Keys(),
                  wholeObject ? std::vector<std::string>{} : std::vector<std::string>{"first"})
            << "an event under way still reaches the rest of an object that is still active";
    }
    {
        Stage s(json);
        Hooks& game = s.AddHooks();
        std::string inLateUpdate;
        s.log.onEvent = [&](std::string_view key) {
            if (key == "first") s.animator.Play("Other");
            if (key == "second") s.animator.SetTrigger("Go");
        };
        // Keeps only the state name seen in the LateUpdate of the frame that delivered the events,
        // which shows that the Play made in the handler had not been applied by then.
        game.lateUpdate = [&] {
            if (inLateUpdate.empty() && !s.log.heard.empty()) inLateUpdate = s.Info().name;
        };
        s.world.RunFrames(6);
        EXPECT_EQ(s.log.Keys(), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(inLateUpdate, "Hit") << "calls from a handler wait for the next frame";
        s.world.Frame();
        EXPECT_TRUE(s.Info().IsName("Last")) << "Play applied, then the trigger set by the handler fired";
    }
    {
        Stage s(json);
        GameObject& bystander = s.world.MainScene().CreateGameObject("Bystander");
        bystander.AddComponent<Animator>().SetController(Controller(json));
        EventLog& bystanderLog = bystander.AddComponent<EventLog>();
        // Destroys the object from inside its own event delivery while another animator with the
        // same timing is playing. That one must still get both events, so removing an animator
        // during the update may not make another be skipped.
        s.log.onEvent = [&](std::string_view) { s.world.Destroy(s.actor); };
        const Ref<Animator> doomed(s.animator);
        s.world.RunFrames(10);
        // A Ref tests false once its target is destroyed, so the check needs no access to the dead
        // animator. The Stage references to the actor, animator and log are not used from here on.
        EXPECT_FALSE(doomed);
        EXPECT_EQ(s.world.System<AnimationSystem>().AnimatorCount(), 1u);
        EXPECT_EQ(bystanderLog.Keys(), (std::vector<std::string>{"first", "second"}));
    }
}

TEST(Animator, BecomingInactiveResetsStatesAndParametersButKeepsLaterCalls) {
    Stage s(
        R"({"parameters": [{"name": "Direction", "type": "float", "default": 1}, {"name": "Go", "type": "trigger"}],
                "layers": [{"defaultState": "Hidden",
                            "states": [{"name": "Shown", "length": 1}, {"name": "Hidden", "length": 1}],
                            "transitions": [{"from": "*", "to": "Shown", "trigger": "Go"}]}]})");
    s.animator.SetFloat("Direction", 3);
    s.animator.Play("Shown");
    s.world.RunFrames(5);
    s.actor.SetActive(false);
    // Hidden is named as the default state although Shown is listed first, so this distinguishes a
    // reset to the default from a reset to the first state. The float likewise returns to its
    // declared default of 1.
    EXPECT_TRUE(s.Info().IsName("Hidden"));
    EXPECT_FLOAT_EQ(s.Info().normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(s.animator.GetFloat("Direction"), 1.f);

    // This call comes after the reset, so it is kept. It waits through the inactive frames and is
    // consumed in the first update after the object is active again.
    s.animator.SetTrigger("Go");
    s.world.RunFrames(3);
    EXPECT_TRUE(s.Info().IsName("Hidden")) << "an inactive animator does not update";
    s.actor.SetActive(true);
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("Shown"));
}

TEST(Animator, MisuseWarnsAndChangesNothing) {
    Stage s(R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Direction", "type": "float"}],
                "layers": [{"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}]}]})");
    LogCapture capture;
    s.animator.Play("Nope");
    s.animator.Play("A", 3);
    s.animator.SetFloat("Go", 1);
    s.animator.SetBool("Missing", true);
    // Runs a frame so that a rejected call that had been queued anyway would show up as a changed
    // state.
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("A"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on 'Actor': Play: no state 'Nope' in layer 0"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no layer 3"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "SetFloat 'Go': is a trigger parameter, not a float"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "SetBool 'Missing': no such parameter in test.json"));
    EXPECT_FALSE(s.animator.HasState(0, "Nope"));
    EXPECT_TRUE(s.animator.HasState(0, "B"));
    // Asking about a layer that does not exist answers false, even for a name that is a state in
    // layer 0.
    EXPECT_FALSE(s.animator.HasState(1, "B"));

    // Hashes computed once work wherever names do.
    s.animator.Play(Animator::StringToHash("B"));
    s.world.Frame();
    EXPECT_TRUE(s.Info().IsName("B"));
    EXPECT_EQ(s.Info().nameHash, Animator::StringToHash("B"));

    Animator& bare = s.world.MainScene().CreateGameObject("Bare").AddComponent<Animator>();
    // Cleared so that the next match can come only from the animator without a controller. Its
    // getters return empty values, so callers can query it without checking first.
    capture.Clear();
    bare.SetTrigger("Go");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on 'Bare': SetTrigger 'Go': no controller"));
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo(0).name.empty());
    EXPECT_TRUE(bare.Parameters().empty());
}

TEST(Animator, ExamplePopupOpensIdlesAndClosesWithItsEvents) {
    World world;
    GameObject& popup = world.MainScene().CreateGameObject("Popup");
    Transform& panel = world.MainScene().CreateGameObject("Panel", &popup.transform()).transform();
    Animator& animator = popup.AddComponent<Animator>();
    EventLog& log = popup.AddComponent<EventLog>();
    // Loads a controller by name instead of inline JSON, so the expected names, times and scales
    // below depend on that asset and have to change along with it.
    animator.LoadController("example_popup");

    world.Frame();
    EXPECT_NEAR(panel.LocalScale().x, 0.5f + 0.5f * kFrame / 0.25f, 1e-5);
    // Brings the total to 15 frames, a quarter of a second, at which the opening event has been
    // delivered and Idle has been entered without any trigger.
    world.RunFrames(14);
    EXPECT_EQ(log.Keys(), (std::vector<std::string>{"OpeningFinished"}));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "exit time 1 moves on by itself";

    animator.SetTrigger("Close");
    // One frame short of the quarter second that closing takes: the state is still Closing and no
    // new event is logged. The next frame delivers ClosingFinished and brings the panel scale to
    // 0.
    world.RunFrames(14);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Closing"));
    EXPECT_EQ(log.Keys().size(), 1u);
    world.Frame();
    EXPECT_EQ(log.Keys(), (std::vector<std::string>{"OpeningFinished", "ClosingFinished"}));
    EXPECT_NEAR(panel.LocalScale().x, 0.f, 1e-5);
}

}  // namespace
}  // namespace tidepool::engine

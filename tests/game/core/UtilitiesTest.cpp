// The small utilities every part of the game shares: the tween handle, the routine host, the pickers,
// named-animation playback, the ground projection and the input relays.
#include <gtest/gtest.h>

#include <queue>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/CoroutineManager.h"
#include "game/core/Extensions.h"
#include "game/core/InputEventHandler.h"
#include "game/core/InputPositionUtil.h"
#include "game/core/PlayerInputBase.h"
#include "game/core/TweenWrapper.h"
#include "game/core/UIInputEventHandler.h"

namespace tidepool::core {
namespace {

// Gives each test its own world with one object to own tweens and components. Time advances in
// steps of 1/60 s, so the tests can count in frames and check the exact frame on which something
// happens.
class UtilitiesTest : public ::testing::Test {
protected:
    engine::World world;
    // Members are initialised in the order they are declared, so the world has to stay above the
    // two references taken from it.
    engine::TweenSystem& tweens = world.System<engine::TweenSystem>();
    engine::GameObject& go = world.MainScene().CreateGameObject("Owner");
    long Frame() const { return world.Time().FrameCount(); }
};

// --- TweenWrapper -------------------------------------------------------------------------------------

TEST_F(UtilitiesTest, SetTimerKeepsTheCompletedFractionWhetherTheTweenGrowsOrShrinks) {
    struct Case {
        int framesDone;  // of a one-second tween
        float newTime;
        int framesLeft;
    };
    // The frames left are the unfinished share of the new time. After 30 of 60 frames, half of 2 s
    // is 60 frames; after 48, a fifth of 2 s is 24; after 30, half of 0.5 s is 15.
    for (const Case c : {Case{30, 2.f, 60}, Case{48, 2.f, 24}, Case{30, 0.5f, 15}}) {
        int completed = 0;
        TweenWrapper wrapper =
            TweenWrapper::GetWrapped(tweens.Value(go, 0.f, 1.f, 1.f).SetOnComplete([&] { ++completed; }), go);
        world.RunFrames(c.framesDone);
        wrapper.SetTimer(c.newTime);
        EXPECT_NEAR(wrapper.Tween().Passed() / wrapper.Tween().Time(), c.framesDone / 60.f, 1e-4f);
        EXPECT_FLOAT_EQ(wrapper.Tween().Time(), c.newTime);
        // Stops one frame short, so the two checks pin the completion to exactly the expected
        // frame.
        world.RunFrames(c.framesLeft - 1);
        EXPECT_EQ(completed, 0) << c.framesDone << " frames done, new time " << c.newTime;
        world.RunFrames(1);
        EXPECT_EQ(completed, 1) << c.framesDone << " frames done, new time " << c.newTime;
    }
}

TEST_F(UtilitiesTest, CancelRunsTheCompletionOnlyWhenAskedAndForgetsTheTween) {
    for (const bool callOnComplete : {false, true}) {
        int completed = 0;
        TweenWrapper wrapper =
            TweenWrapper::GetWrapped(tweens.Timer(go, 1.f).SetOnComplete([&] { ++completed; }), go);
        world.RunFrames(5);
        EXPECT_TRUE(wrapper.HasActiveTween());
        wrapper.Cancel(callOnComplete);
        EXPECT_FALSE(wrapper.HasActiveTween());
        // A second cancel that asks for the completion must not run it: the first one let go of
        // the tween, so the count stays at 0 or 1.
        wrapper.Cancel(true);  // nothing held any more
        // Runs past the tween's full second, so a tween that was not really cancelled would
        // complete and spoil the count.
        world.RunFor(1.5);
        EXPECT_EQ(completed, callOnComplete ? 1 : 0);
    }
}

TEST_F(UtilitiesTest, TweenThatEndedByItselfReadsAsNotActiveAndCancellingItDoesNothing) {
    int completed = 0;
    TweenWrapper wrapper = TweenWrapper::GetWrapped(tweens.DelayedCall(go, 0.2f, [&] { ++completed; }), go);
    world.RunFor(0.3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(wrapper.HasActiveTween());
    // The completion already ran when the tween ended, so asking for it here must not run it a
    // second time.
    wrapper.Cancel(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(UtilitiesTest, PauseHoldsTheTweenAndResumeGoesOn) {
    float value = 0;
    TweenWrapper wrapper =
        TweenWrapper::GetWrapped(tweens.Value(go, 0.f, 1.f, 1.f, [&](float v) { value = v; }), go);
    world.RunFrames(30);
    wrapper.Pause();
    const float held = value;
    // The pause lasts as long as the whole tween, so if time still counted, the value would have
    // reached 1. Only half remains after it, which is why 30 frames finish the job.
    world.RunFrames(60);
    EXPECT_FLOAT_EQ(value, held);
    // A paused tween still counts as active; only ending or cancelling it clears the handle.
    EXPECT_TRUE(wrapper.HasActiveTween());
    wrapper.Resume();
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(value, 1.f);
}

// --- CoroutineManager ---------------------------------------------------------------------------------

TEST_F(UtilitiesTest, CoroutineManagerIsOneObjectMadeOnFirstUse) {
    CoroutineManager& host = CoroutineManager::Instance(world);
    EXPECT_EQ(&CoroutineManager::Instance(world), &host);
    EXPECT_EQ(host.gameObject().Name(), "CoroutineManager");
    engine::GameObject& second = world.MainScene().CreateGameObject("Another");
    second.AddComponent<CoroutineManager>();
    // The Ref turns false once its object is destroyed, so it can be tested afterwards, where the
    // plain reference would dangle.
    engine::Ref<engine::GameObject> secondRef(second);
    world.RunFrames(1);
    EXPECT_FALSE(secondRef) << "a second host removes itself";
    EXPECT_EQ(CoroutineManager::Current(), &host);
}

TEST_F(UtilitiesTest, DelayedWorkWaitsItsSecondsOrUntilInterruptedAndStillRuns) {
    CoroutineManager& host = CoroutineManager::Instance(world);
    world.RunFrames(1);  // so the frame delta the routines start with is a frame's
    long plain = -1;
    long interrupted = -1;
    const long start = Frame();
    host.StartRoutine(host.RunDelayedCoroutine(1.f, [&] { plain = Frame(); }));
    // The third argument is asked while waiting and cuts the wait short when it returns true. If
    // it were ignored, the work would run only near the 2 s mark, which the run below also covers.
    host.StartRoutine(host.RunDelayedCoroutine(
        2.f, [&] { interrupted = Frame(); }, [&] { return Frame() - start >= 30; }));
    world.RunFor(2.5);
    // The first frame's delta counts in the frame the routine starts: one second is 59 frames later.
    EXPECT_EQ(plain - start, 59);
    EXPECT_EQ(interrupted - start, 30) << "the interruption ends the wait at 0.5 s; the work still runs";

    long recorded = -1;
    const long before = Frame();
    host.StartRoutine(
        host.RunDelayedCoroutine(CoroutineManager::DelayedWork{0.5f, [&] { recorded = Frame(); }}));
    world.RunFor(0.6);
    // Half a second is 30 frames, less the one already counted in the starting frame.
    EXPECT_EQ(recorded - before, 29) << "a delayed-work record waits the same way";

    long framed = -1;
    const long now = Frame();
    host.StartRoutine(host.RunDelayedInFramesCoroutine([&] { framed = Frame(); }, 3));
    world.RunFrames(5);
    // A wait given in frames has no such head start: three frames means exactly three.
    EXPECT_EQ(framed - now, 3);
}

TEST_F(UtilitiesTest, LerpGoesFromZeroToExactlyOneUnlessInterrupted) {
    CoroutineManager& host = CoroutineManager::Instance(world);
    std::vector<float> values;
    int completed = 0;
    host.StartRoutine(
        host.LerpCoroutine([&](float v) { values.push_back(v); }, [&] { ++completed; }, {}, 0.f, false));
    // No frame has run since the start, so with no duration both the value and the completion
    // arrive inside StartRoutine itself.
    EXPECT_EQ(values, std::vector<float>{1.f}) << "no duration: one call with 1";
    EXPECT_EQ(completed, 1);

    // The last argument selects between two ways of stepping. The values differ in number, but the
    // promises checked here hold for both.
    for (const bool fixed : {false, true}) {
        values.clear();
        completed = 0;
        host.StartRoutine(
            host.LerpCoroutine([&](float v) { values.push_back(v); }, [&] { ++completed; }, {}, 0.5f, fixed));
        world.RunFor(1.0);
        // At least three values means that something lies between the two ends, and it makes front
        // and back safe to read.
        ASSERT_GE(values.size(), 3u);
        EXPECT_EQ(values.front(), 0.f);
        EXPECT_EQ(values.back(), 1.f);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        // Counted as well as compared with the last value, because a final call made after the
        // range had already reached 1 would deliver it twice.
        EXPECT_EQ(std::count(values.begin(), values.end(), 1.f), 1);
        EXPECT_EQ(completed, 1);
    }

    values.clear();
    completed = 0;
    bool stop = false;
    host.StartRoutine(host.LerpCoroutine([&](float v) { values.push_back(v); }, [&] { ++completed; },
                                         [&] { return stop; }, 1.f, false));
    // About a sixth of the second has passed, so the values are still far from 1 when the
    // interruption comes.
    world.RunFrames(10);
    stop = true;
    world.RunFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(values.back(), 1.f) << "interrupted: completion without the final 1";

    engine::LogCapture log;
    host.StartRoutine(host.LerpCoroutine(
        {}, [&] { ++completed; }, {}, 1.f, false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LerpCoroutine --> lerpAction cannot be null!"));
    // The count is still the one from the interrupted run: without an action the routine logs the
    // error and ends without calling its completion.
    EXPECT_EQ(completed, 1);
}

TEST_F(UtilitiesTest, RoutinesOfTheHostEndWithItsObject) {
    CoroutineManager& host = CoroutineManager::Instance(world);
    bool ran = false;
    host.StartRoutine(host.RunDelayedCoroutine(0.5f, [&] { ran = true; }));
    // The routine is still waiting at this point and dies with the object that runs it. The static
    // accessor is cleared too, so nobody is handed a destroyed host.
    world.Destroy(host.gameObject());
    world.RunFor(1.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(CoroutineManager::Current(), nullptr);
}

// --- Extensions ---------------------------------------------------------------------------------------

enum class Fruit { Apple, Pear, Plum };

TEST_F(UtilitiesTest, PickingFromAnEmptyListLogsAndGivesTheDefault) {
    engine::LogCapture log;
    std::vector<engine::GameObject*> objects;
    std::vector<int> numbers;
    const std::vector<Fruit> fruits;
    // The default is the value-initialised item: a null pointer, 0, or the enumerator whose value
    // is zero, here Apple. Asking for removal from an empty list is harmless, and each of the
    // three calls logs one error.
    EXPECT_EQ(Extensions::PickRandom(objects, world.Random(), true), nullptr);
    EXPECT_EQ(Extensions::PickRandom(numbers, world.Random(), false), 0);
    EXPECT_EQ(Extensions::PickRandom(fruits, world.Random()), Fruit::Apple);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("PickRandom() --> There is no item in the list!"));
}

TEST_F(UtilitiesTest, PickingWithoutRepeatGivesEveryItemOnceBeforeAnyAgain) {
    const std::vector<Fruit> all = {Fruit::Apple, Fruit::Pear, Fruit::Plum};
    // Holds what is still to be drawn and has to survive from call to call. It starts empty and is
    // refilled from the full list whenever it runs out, so three rounds of three draws go through
    // several refills.
    std::vector<Fruit> working;
    for (int round = 0; round < 3; ++round) {
        std::vector<Fruit> drawn;
        for (int i = 0; i < 3; ++i)
            drawn.push_back(Extensions::PickRandomNoRepeat(all, working, world.Random()));
        // The order of the draws is random, so they are sorted before being compared with the full
        // list, which is already in ascending order.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, all) << "round " << round;
    }
    // Excluded items stay out of a refill (first occurrence each).
    const std::vector<int> numbers = {1, 2, 2, 3};
    std::vector<int> pool;
    // Each excluded value takes out one matching item, not all of them: from 1, 2, 2, 3 the first
    // 2 and the 3 go, and the second 2 stays.
    const std::vector<int> excluded = {2, 3};
    Extensions::RefillNoneRepeatingListIfItIsEmpty(numbers, pool, std::span<const int>(excluded));
    EXPECT_EQ(pool, (std::vector<int>{1, 2}));
    std::vector<int> removeFrom = {5};
    // Drawing from a single item leaves nothing to chance, so the removal can be checked exactly.
    EXPECT_EQ(Extensions::PickRandom(removeFrom, world.Random(), true), 5);
    EXPECT_TRUE(removeFrom.empty());

    std::queue<int> queue;
    Extensions::AddRange(queue, numbers);
    // Items are appended in list order and duplicates are kept, so all four arrive with 1 at the
    // front.
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue.front(), 1);
}

// --- Named-animation playback ---------------------------------------------------------------------------

TEST_F(UtilitiesTest, NamedAnimationCallsBackAfterItsLengthOrAtOnceWhenTheStateIsMissing) {
    auto& animator = go.AddComponent<engine::Animator>();
    animator.LoadController("example_popup");  // "Opening" lasts 0.25 s and has the "Direction" parameter
    auto& owner = go.AddComponent<AnimEventTriggerDetector>();

    std::vector<std::string> calls;
    // With no such state both callbacks run before the call returns, the end first and then the
    // half. Callers that wait for either one are not left hanging, but they must be ready to be
    // called back at once.
    EXPECT_FALSE(PlayAnimationNamed(
        owner, "NoSuchState", &animator, 0.5f, [&] { calls.push_back("end"); },
        [&] { calls.push_back("half"); }));
    EXPECT_FALSE(PlayAnimationNamed(owner, "", nullptr, [&] { calls.push_back("empty"); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "half", "empty"}));

    calls.clear();
    long half = -1;
    long end = -1;
    const long start = Frame();
    engine::RoutineHandle handle = PlayAnimationNamed(
        owner, "Opening", &animator, 0.5f, [&] { end = Frame(); }, [&] { half = Frame(); }, 0.5f);
    EXPECT_TRUE(handle.IsRunning());
    // The value is passed on to the animator's parameter but does not stretch the wait: the end
    // below still comes after the state's full 0.25 s.
    EXPECT_EQ(animator.GetFloat("Direction"), 0.5f);
    world.RunFor(0.5);
    // The state is current from the next frame, then its length (or half of it) of game time.
    EXPECT_EQ(half - start, 1 + 8);
    EXPECT_EQ(end - start, 1 + 15);

    bool stoppedCalled = false;
    engine::RoutineHandle stopped =
        PlayAnimationNamed(owner, "Closing", &animator, [&] { stoppedCalled = true; });
    // Stopped before any frame has run. The 0.5 s that follow would be long enough for a wait as
    // long as the one for "Opening".
    stopped.Stop();
    world.RunFor(0.5);
    EXPECT_FALSE(stoppedCalled) << "a stopped wait never calls back";
}

TEST_F(UtilitiesTest, AnimationEventsReachTheRelayByHandlerName) {
    auto& animator = go.AddComponent<engine::Animator>();
    animator.LoadController("example_popup");
    auto& relay = go.AddComponent<AnimEventTriggerDetector>();
    std::vector<std::string> keys;
    int plain = 0;
    engine::Subscription keyed =
        relay.AnimEventOccured.Subscribe([&](const std::string& key) { keys.push_back(key); });
    engine::Subscription unkeyed = relay.AnimEventOccuredNonParam.Subscribe([&] { ++plain; });
    // Nothing is played explicitly: the controller enters "Opening" by itself, and the event in
    // that animation reaches the relay with its key.
    world.RunFor(0.5);
    EXPECT_EQ(keys, std::vector<std::string>{"OpeningFinished"});
    // Called directly to show that the handler's name picks the event: this one raises the variant
    // without a parameter, while the unknown name below raises neither.
    relay.OnAnimationEvent("OnAnimEventNonParam", "");
    relay.OnAnimationEvent("SomethingElse", "x");
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(keys.size(), 1u);
}

// --- Ground projection ----------------------------------------------------------------------------------

TEST_F(UtilitiesTest, ScreenPointsProjectOntoTheGroundPlane) {
    engine::GameObject& cameraObject = world.MainScene().CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().SetEulerAngles({45, 0, 0});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    const engine::Vector2 centre{270, 480};
    // The camera looks down at 45 degrees, so its centre ray goes forward as far as it falls. From
    // height 10 and z -10 it drops 10, moves forward 10 and lands on the origin.
    const engine::Vector3 ground = InputPositionUtil::ScreenToWorldPosition(centre, camera, 0.f);
    EXPECT_NEAR(ground.x, 0.f, 1e-3f);
    EXPECT_NEAR(ground.y, 0.f, 1e-3f);
    EXPECT_NEAR(ground.z, 0.f, 1e-3f);
    const engine::Vector3 raised =
        InputPositionUtil::ScreenToWorldPosition(engine::Vector3{270, 480, 0}, camera, 2.f);
    EXPECT_NEAR(raised.y, 2.f, 1e-3f);
    // For the plane at height 2 the ray falls only 8 and so moves forward only 8, from -10 to -2.
    EXPECT_NEAR(raised.z, -2.f, 1e-3f);

    // A level camera never meets the plane: a finite stand-in instead of infinities.
    cameraObject.transform().SetEulerAngles({0, 0, 0});
    const engine::Vector3 level = InputPositionUtil::ScreenToWorldPosition(centre, camera, 0.f);
    EXPECT_TRUE(std::isfinite(level.x) && std::isfinite(level.y) && std::isfinite(level.z));
    EXPECT_EQ(level.y, 0.f);
}

// --- Input relays ---------------------------------------------------------------------------------------

class Dragger final : public PlayerInputBase {
public:
    // Drag, press and release go into one list, so a test checks their order as well as their
    // number.
    std::vector<std::string> heard;
    int activations = 0;

protected:
    void OnObjectDragged(engine::PointerEventData&) override { heard.push_back("drag"); }
    void OnObjectSelected(engine::PointerEventData&) override { heard.push_back("down"); }
    void OnObjectReleased(engine::PointerEventData&) override { heard.push_back("up"); }
    // Counted apart from the pointer events, to show when activation calls it.
    void InitOnActivate() override { ++activations; }
};

TEST_F(UtilitiesTest, InputRelaysHearTheEventSystemAndAControllerCanBeSwitchedOff) {
    engine::GameObject& canvasObject = world.MainScene().CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& target = world.MainScene().CreateGameObject("Pad", &canvasObject.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(target);
    rect.SetSizeDelta({200, 200});
    target.AddComponent<engine::Image>();
    target.AddComponent<InputEventHandler>();
    auto& screenRelay = target.AddComponent<UIInputEventHandler>();
    auto& controller = target.AddComponent<Dragger>();
    std::vector<engine::Vector3> downs;
    engine::Subscription positions =
        screenRelay.PointerDowned.Subscribe([&](engine::Vector3 p) { downs.push_back(p); });
    // Gives the new components a frame to come to life before the first input arrives.
    world.RunFrames(1);

    engine::EventSystem& events = world.System<engine::EventSystem>();
    const engine::Vector2 centre = rect.ScreenRect().Center();
    events.PointerDown(0, centre);
    // A frame follows each pointer call, so press, move and release are handled one after the
    // other and not in a single batch.
    world.RunFrames(1);
    events.PointerMove(0, centre + engine::Vector2{40, 0});
    world.RunFrames(1);
    events.PointerUp(0, centre + engine::Vector2{40, 0});
    world.RunFrames(1);
    EXPECT_EQ(controller.heard, (std::vector<std::string>{"down", "drag", "up"}));
    ASSERT_EQ(downs.size(), 1u);
    // The relay passes on the screen position of the press, with z set to 0.
    EXPECT_EQ(downs[0], (engine::Vector3{centre.x, centre.y, 0}));

    controller.DeactivateController();
    events.PointerDown(0, centre);
    // The pointer is released again while the controller is off, so the later press is a fresh one
    // and not the continuation of this one.
    events.PointerUp(0, centre);
    world.RunFrames(1);
    EXPECT_EQ(controller.heard.size(), 3u) << "a deactivated controller hears nothing";
    controller.ActivateController();
    // The controller heard events from the start, yet this is the first count: the hook runs on
    // the explicit call, not when the component is added.
    EXPECT_EQ(controller.activations, 1);
    events.PointerDown(0, centre);
    world.RunFrames(1);
    EXPECT_EQ(controller.heard.back(), "down");
}

}  // namespace
}  // namespace tidepool::core

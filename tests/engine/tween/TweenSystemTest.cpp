#include "engine/tween/TweenSystem.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

// 60 frames a second on the virtual clock: 30 frames are 0.5 s.
class TweenTest : public ::testing::Test {
protected:
    World world;
    TweenSystem& tweens = world.System<TweenSystem>();
    GameObject& go = world.MainScene().CreateGameObject("Tweened");

    float X() const { return go.transform().LocalPosition().x; }
};

void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_NEAR(Quat::Angle(a, b), 0.f, 0.05f);
}

TEST_F(TweenTest, EndSetsTheValueReportsItThenCompletesAndIsGone) {
    std::vector<std::string> events;
    TweenHandle h =
        tweens.MoveLocal(go, {1, 2, 3}, 0.5f)
            .SetOnStart([&] { events.push_back("start"); })
            .SetOnUpdate([&](Vector3 v) {
                if (v == Vector3{1, 2, 3}) events.push_back("update at end");
            })
            .SetOnComplete([&] {
                events.push_back(go.transform().LocalPosition() == Vector3{1, 2, 3} ? "complete at end"
                                                                                    : "complete early");
            });
    world.RunFrames(29);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_GT(X(), 0.9f);
    world.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update at end", "complete at end"}));
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    world.RunFrames(5);
    EXPECT_EQ(events.size(), 3u);
}

// A tween made in frame N first moves in frame N + 1, so it keeps time with a routine started alongside it.
struct Starter : Behaviour {
    std::function<void()> inFrame3;
    long resumedFrame = 0;
    Routine Wait(double seconds) {
        co_await Seconds{seconds};
        resumedFrame = world().Time().FrameCount();
    }

protected:
    void Update() override {
        if (world().Time().FrameCount() != 3) return;
        StartRoutine(Wait(0.5));
        inFrame3();
    }
};

TEST_F(TweenTest, ClockStartsInTheFrameTheTweenIsMadeLikeARoutine) {
    Starter& starter = go.AddComponent<Starter>();
    long calledFrame = 0;
    float firstValue = -1.f;
    starter.inFrame3 = [&] {
        tweens.DelayedCall(go, 0.5f, [&] { calledFrame = world.Time().FrameCount(); });
        tweens.Value(go, 0.f, 1.f, 1.f, [&](float v) {
            if (firstValue < 0.f) firstValue = v;
        });
    };
    world.RunFrames(40);
    EXPECT_EQ(calledFrame, 3 + 30);
    EXPECT_EQ(starter.resumedFrame, calledFrame);
    EXPECT_FLOAT_EQ(firstValue, 1.f / 60.f);
}

// Frame times that do not divide the duration: what runs past the end of one repeat counts towards the next.
TEST_F(TweenTest, RepeatsKeepTheirRateAcrossUnevenFrames) {
    int repeats = 0;
    tweens.Timer(go, 0.025f).SetLoopClamp().SetOnCompleteOnRepeat(true).SetOnComplete([&] { ++repeats; });
    world.RunFrames(60);
    EXPECT_EQ(repeats, 40);
}

TEST_F(TweenTest, PingPongForeverCallsCompletionAtEveryLegEnd) {
    std::vector<float> ends;
    TweenHandle h =
        tweens.MoveLocalX(go, 1.f, 0.5f).SetLoopPingPong().SetOnCompleteOnRepeat(true).SetOnComplete([&] {
            ends.push_back(X());
        });
    world.RunFrames(30);
    EXPECT_EQ(ends, std::vector<float>{1.f});
    EXPECT_EQ(h.Direction(), -1.f);
    world.RunFrames(15);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    world.RunFrames(15 + 60);
    EXPECT_EQ(ends, (std::vector<float>{1.f, 0.f, 1.f, 0.f}));
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.Direction(), 1.f);
}

TEST_F(TweenTest, FiniteLoopsCompleteOnceAtTheEnd) {
    int pingPongDone = 0;
    GameObject& other = world.MainScene().CreateGameObject("clamped");
    tweens.MoveLocalX(go, 1.f, 0.25f).SetLoopPingPong(2).SetOnComplete([&] { ++pingPongDone; });
    int clampDone = 0;
    std::vector<float> clampValues;
    tweens.Value(other, 0.f, 3.f, 0.25f, [&](float v) { clampValues.push_back(v); })
        .SetLoopClamp(3)
        .SetOnComplete([&] { ++clampDone; });
    world.RunFrames(45);
    EXPECT_EQ(pingPongDone, 0);
    EXPECT_EQ(clampDone, 1);
    ASSERT_EQ(clampValues.size(), 45u);
    // Clamp loops restart from the start: the end value, then back near the start.
    EXPECT_EQ(clampValues[14], 3.f);
    EXPECT_NEAR(clampValues[15], 0.2f, 1e-4f);
    EXPECT_EQ(clampValues[44], 3.f);
    world.RunFrames(15);
    EXPECT_EQ(pingPongDone, 1);
    EXPECT_EQ(X(), 0.f);
    world.RunFrames(30);
    EXPECT_EQ(pingPongDone, 1);
    EXPECT_EQ(clampDone, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// What the game's tween wrapper does: remember the direction and set 0, then restore it.
TEST_F(TweenTest, PauseAndResumeThroughDirectionKeepTheLegAndItsWay) {
    int updates = 0;
    TweenHandle h = tweens.MoveLocalX(go, 1.f, 0.5f).SetLoopPingPong().SetOnUpdate([&] { ++updates; });
    world.RunFrames(30 + 15);  // half way back
    const float remembered = h.Direction();
    EXPECT_EQ(remembered, -1.f);
    h.SetDirection(0.f);
    const float x = X();
    world.RunFrames(120);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(updates, 45);  // a stopped tween does not run at all
    EXPECT_TRUE(h.IsActive());
    h.SetDirection(remembered);
    world.RunFrames(15);
    EXPECT_EQ(X(), 0.f);

    // The handle's own Pause and Resume do the same.
    h.Pause();
    EXPECT_TRUE(h.IsPaused());
    world.RunFrames(10);
    EXPECT_EQ(X(), 0.f);
    h.Resume();
    world.RunFrames(15);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    // The per-object helpers; a paused delay does not run down either.
    bool called = false;
    tweens.DelayedCall(go, 0.1f, [&] { called = true; }).SetDelay(0.1f);
    tweens.Pause(go);
    world.RunFrames(30);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_FALSE(called);
    tweens.Resume(go);
    world.RunFrames(12);
    EXPECT_TRUE(called);
    EXPECT_NEAR(X(), 0.9f, 1e-4f);

    // Paused by its own on-start: it waits at the start.
    GameObject& other = world.MainScene().CreateGameObject("held");
    int heldUpdates = 0;
    TweenHandle held;
    held = tweens.MoveLocalX(other, 1.f, 0.5f).SetOnStart([&] { held.Pause(); }).SetOnUpdate([&] {
        ++heldUpdates;
    });
    world.RunFrames(10);
    EXPECT_EQ(heldUpdates, 0);
    held.Resume();
    world.RunFrames(30);
    EXPECT_EQ(other.transform().LocalPosition().x, 1.f);
}

TEST_F(TweenTest, SetTimerOnAHalfDoneTweenKeepsTheFractionAndChangesWhatIsLeft) {
    bool done = false;
    TweenHandle h = tweens.MoveLocalX(go, 10.f, 1.f).SetOnComplete([&] { done = true; });
    world.RunFrames(30);
    ASSERT_NEAR(h.Passed(), 0.5f, 1e-5f);
    // SetTimer(2): passed = passed / old duration * t; duration = t.
    h.SetPassed(h.Passed() / h.Time() * 2.f);
    h.SetTime(2.f);
    EXPECT_NEAR(h.Passed(), 1.f, 1e-5f);
    EXPECT_EQ(h.Time(), 2.f);
    world.RunFrames(30);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);  // a quarter of the way on: 0.5 s of the 1 s left
    world.RunFrames(29);
    EXPECT_FALSE(done);
    world.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(), 10.f);
}

TEST_F(TweenTest, CancelStopsWhereItIsAndCallsCompletionOnlyWhenAsked) {
    int quietDone = 0;
    TweenHandle quiet = tweens.MoveLocalX(go, 1.f, 0.5f).SetOnComplete([&] { ++quietDone; });
    world.RunFrames(15);
    quiet.Cancel(false);
    const float x = X();
    world.RunFrames(30);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(quietDone, 0);
    EXPECT_FALSE(quiet.IsActive());

    int loudDone = 0;
    TweenHandle loud = tweens.MoveLocalX(go, 5.f, 0.5f).SetOnComplete([&] { ++loudDone; });
    world.RunFrames(15);
    const float before = X();
    loud.Cancel(true);
    EXPECT_EQ(loudDone, 1);
    EXPECT_EQ(X(), before);  // completion runs, the value stays where it was
    loud.Cancel(true);       // a finished tween: nothing
    world.RunFrames(30);
    EXPECT_EQ(loudDone, 1);

    // Cancelling a tween that has already completed by itself does nothing either.
    int ownDone = 0;
    TweenHandle finished = tweens.DelayedCall(go, 0.1f, [&] { ++ownDone; });
    world.RunFrames(6);
    finished.Cancel(true);
    EXPECT_EQ(ownDone, 1);
}

TEST_F(TweenTest, CancelFromInsideCallbacks) {
    // From its own update: the completion runs once and nothing after it.
    int updates = 0;
    int done = 0;
    TweenHandle self;
    self = tweens
               .Value(go, 0.f, 1.f, 1.f,
                      [&](float) {
                          if (++updates == 10) self.Cancel(true);
                      })
               .SetOnComplete([&] { ++done; });
    world.RunFrames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(done, 1);

    // From its own completion on a repeat: that completion is not run again, and the loop stops.
    int repeats = 0;
    TweenHandle loop;
    loop = tweens.Timer(go, 0.1f).SetLoopClamp().SetOnCompleteOnRepeat(true).SetOnComplete([&] {
        ++repeats;
        loop.Cancel(true);
    });
    world.RunFrames(60);
    EXPECT_EQ(repeats, 1);
    EXPECT_FALSE(loop.IsActive());

    // One tween cancelling another that has not had its turn this frame.
    int victimUpdates = 0;
    TweenHandle victim;
    tweens.DelayedCall(go, 0.1f, [&] { victim.Cancel(false); });
    victim = tweens.Value(go, 0.f, 1.f, 1.f, [&](float) { ++victimUpdates; });
    world.RunFrames(60);
    // 5 or 6 updates, depending on which of the two is stepped first in frame 6.
    EXPECT_TRUE(victimUpdates == 5 || victimUpdates == 6) << victimUpdates;
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrame) {
    // A chain of three 0.1 s legs, each made in the previous one's completion together with a 0.1 s timer
    // (which takes storage the stepping has not reached yet this frame).
    std::vector<long> completedIn;
    std::vector<long> timersIn;
    std::function<void(int)> leg = [&](int n) {
        tweens.MoveLocalX(go, static_cast<float>(n), 0.1f).SetOnComplete([&, n] {
            completedIn.push_back(world.Time().FrameCount());
            if (n == 3) return;
            leg(n + 1);
            tweens.DelayedCall(go, 0.1f, [&] { timersIn.push_back(world.Time().FrameCount()); });
        });
    };
    leg(1);
    world.RunFrames(30);
    EXPECT_EQ(completedIn, (std::vector<long>{6, 12, 18}));
    EXPECT_EQ(timersIn, (std::vector<long>{12, 18}));
    EXPECT_EQ(X(), 3.f);
}

TEST_F(TweenTest, HandlesNeverOutliveTheirTween) {
    TweenHandle first = tweens.DelayedCall(go, 0.f, [] {});
    world.RunFrames(1);
    EXPECT_FALSE(first.IsActive());
    // The next tween may take the freed storage; the old handle must not reach it.
    TweenHandle second = tweens.MoveLocalX(go, 1.f, 1.f);
    first.SetTime(100.f);
    first.Cancel(false);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Time(), 1.f);
    EXPECT_NE(first.Id(), second.Id());
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(TweenHandle, OutlivingTheWorldReadsAsInactive) {
    TweenHandle h;
    {
        World world;
        h = world.System<TweenSystem>().Move(world.MainScene().CreateGameObject("gone"), {1, 1, 1}, 1.f);
        world.RunFrames(2);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Cancel(true);
    h.SetDirection(1.f);
    EXPECT_EQ(h.Passed(), 0.f);
}

TEST_F(TweenTest, TweenDiesWithItsOwnerWithoutCallbacks) {
    GameObject& doomed = world.MainScene().CreateGameObject("doomed");
    int updates = 0;
    int done = 0;
    auto captured = std::make_shared<int>(0);
    TweenHandle h =
        tweens.Move(doomed, {5, 0, 0}, 1.f).SetOnUpdate([&, captured] { ++updates; }).SetOnComplete([&] {
            ++done;
        });
    tweens.DelayedCall(doomed, 2.f, [&] { ++done; });
    world.RunFrames(10);
    world.Destroy(doomed);
    world.RunFrames(1);  // destroyed at the end of this frame; it still moves in it
    EXPECT_EQ(updates, 11);
    EXPECT_FALSE(h.IsActive());
    h.Cancel(true);  // the owner is gone: even a cancel asking for the completion does not call it
    world.RunFrames(150);
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(captured.use_count(), 1);  // the callbacks' state was let go
}

TEST_F(TweenTest, OwnerDestroyedFromInsideItsOwnCallback) {
    GameObject& doomed = world.MainScene().CreateGameObject("doomed");
    int updates = 0;
    int done = 0;
    tweens.MoveLocalY(doomed, 1.f, 1.f)
        .SetOnUpdate([&](float) {
            if (++updates == 3) {
                world.Destroy(doomed);
                world.MainScene().ProcessDestroyed();  // gone at once, in the middle of the tween's step
            }
        })
        .SetOnComplete([&] { ++done; });
    world.RunFrames(90);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, DeactivatingTheOwnerDoesNotStopIt) {
    bool done = false;
    tweens.MoveLocalX(go, 1.f, 0.5f).SetOnComplete([&] { done = true; });
    go.SetActive(false);
    world.RunFrames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(), 1.f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeButNotUnscaledTweens) {
    GameObject& ui = world.MainScene().CreateGameObject("ui");
    int frozenUpdates = 0;
    TweenHandle frozen = tweens.MoveLocalX(go, 1.f, 0.5f).SetOnUpdate([&](float) { ++frozenUpdates; });
    TweenHandle unscaled = tweens.MoveLocalX(ui, 1.f, 0.5f).SetIgnoreTimeScale();
    bool gameCall = false;
    bool realCall = false;
    tweens.DelayedCall(go, 0.25f, [&] { gameCall = true; });
    tweens.DelayedCall(ui, 0.25f, [&] { realCall = true; }).SetIgnoreTimeScale();
    world.RunFrames(6);
    const float x = X();
    world.Time().SetTimeScale(0.f);
    world.RunFrames(60);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(frozenUpdates, 66);  // still reports, every frame, the same value
    EXPECT_TRUE(frozen.IsActive());
    EXPECT_FALSE(gameCall);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(ui.transform().LocalPosition().x, 1.f);

    // At half speed the remaining 0.4 s of game time take 48 frames.
    world.Time().SetTimeScale(0.5f);
    world.RunFrames(47);
    EXPECT_TRUE(frozen.IsActive());
    world.RunFrames(1);
    EXPECT_FALSE(frozen.IsActive());
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, DelayRunsOnTheTweensClockAndTheStartReadsTheTransformThen) {
    go.transform().SetLocalPosition({0, 0, 0});
    std::vector<long> startedIn;
    TweenHandle h = tweens.MoveLocal(go, {0, 0, 10}, 0.5f).SetDelay(0.5f).SetOnStart([&] {
        startedIn.push_back(world.Time().FrameCount());
    });
    world.RunFrames(10);
    EXPECT_NEAR(h.DelayLeft(), 1.f / 3.f, 1e-5f);
    go.transform().SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    world.RunFrames(20);
    EXPECT_EQ(startedIn, std::vector<long>{30});
    EXPECT_EQ(go.transform().LocalPosition(), (Vector3{4, 0, 0}));
    world.RunFrames(15);
    EXPECT_NEAR(go.transform().LocalPosition().x, 2.f, 1e-4f);
    EXPECT_NEAR(go.transform().LocalPosition().z, 5.f, 1e-4f);

    // An unscaled tween's delay ignores the time scale too.
    world.Time().SetTimeScale(0.f);
    bool shown = false;
    tweens.Scale(go, {2, 2, 2}, 0.f).SetDelay(0.5f).SetIgnoreTimeScale().SetOnComplete([&] { shown = true; });
    world.RunFrames(30);
    EXPECT_TRUE(shown);
    EXPECT_EQ(go.transform().LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, DelayedCallsAndRepeatingTimers) {
    std::vector<long> calls;
    TweenHandle once = tweens.DelayedCall(go, 0.25f, [&] { calls.push_back(world.Time().FrameCount()); });
    EXPECT_EQ(once.Time(), 0.25f);
    world.RunFrames(20);
    EXPECT_EQ(calls, std::vector<long>{15});

    // Cancel with completion on a pending call runs the action at once.
    calls.clear();
    TweenHandle pending = tweens.DelayedCall(go, 10.f, [&] { calls.push_back(-1); });
    world.RunFrames(1);
    pending.Cancel(true);
    EXPECT_EQ(calls, std::vector<long>{-1});

    // A repeating timer: every 0.1 s, for as long as it is let run, with on-update in between.
    calls.clear();
    int ticks = 0;
    TweenHandle timer = tweens.DelayedCall(go, 0.1f, [&] { calls.push_back(world.Time().FrameCount()); })
                            .SetLoopClamp()
                            .SetOnCompleteOnRepeat(true)
                            .SetOnUpdate([&] { ++ticks; });
    const long start = world.Time().FrameCount();
    world.RunFrames(30);
    timer.Cancel(false);
    world.RunFrames(30);
    EXPECT_EQ(calls, (std::vector<long>{start + 6, start + 12, start + 18, start + 24, start + 30}));
    EXPECT_EQ(ticks, 30);
}

TEST_F(TweenTest, ObjectLevelCancelTouchesOnlyThatObject) {
    GameObject& other = world.MainScene().CreateGameObject("other");
    GameObject& child = world.MainScene().CreateGameObject("child", &go.transform());
    int done = 0;
    for (GameObject* owner : {&go, &go, &other, &child})
        tweens.MoveLocalX(*owner, 1.f, 1.f).SetOnComplete([&] { ++done; });
    EXPECT_TRUE(tweens.IsTweening(go));
    tweens.Cancel(go, true);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(tweens.IsTweening(go));
    EXPECT_TRUE(tweens.IsTweening(other));
    EXPECT_TRUE(tweens.IsTweening(child));

    // A completion that starts a new tween on the object keeps it.
    tweens.DelayedCall(other, 5.f, [&] { tweens.MoveLocalX(other, 2.f, 1.f); });
    tweens.Cancel(other, true);
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(tweens.IsTweening(other));
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesAlone) {
    GameObject& parent = world.MainScene().CreateGameObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    go.transform().SetParent(&parent.transform(), false);
    tweens.MoveX(go, 20.f, 0.5f);  // world x
    tweens.MoveLocalZ(go, 3.f, 0.5f);
    for (int i = 0; i < 30; ++i) {
        Vector3 p = go.transform().LocalPosition();
        go.transform().SetLocalPosition({p.x, p.y + 0.1f, p.z});
        world.RunFrames(1);
    }
    EXPECT_FLOAT_EQ(go.transform().Position().x, 20.f);
    EXPECT_NEAR(go.transform().LocalPosition().y, 3.f, 1e-4f);
    EXPECT_EQ(go.transform().LocalPosition().z, 3.f);
}

TEST_F(TweenTest, EulerRotationsSpinAsWrittenAndRotationsAboutAnAxisAddToTheStart) {
    // Several turns away means several turns: half way is half the angle, and it lands on the target.
    std::vector<float> z;
    tweens.RotateLocal(go, {0, 0, -750}, 1.f).SetOnUpdate([&](Vector3 e) { z.push_back(e.z); });
    world.RunFrames(60);
    EXPECT_NEAR(z[29], -375.f, 1e-2f);
    EXPECT_EQ(z.back(), -750.f);
    ExpectSameRotation(go.transform().LocalRotation(), Quat::Euler(0, 0, -30));

    // A quarter turn about world up takes forward to right.
    go.transform().SetLocalRotation(kIdentityRotation);
    tweens.RotateAround(go, Vec3::up, 90.f, 0.5f);
    world.RunFrames(30);
    EXPECT_NEAR(Vec3::Distance(go.transform().Forward(), Vec3::right), 0.f, 1e-4f);

    // A shake about the object's own right axis swings both ways and comes back to where it was.
    go.transform().SetLocalRotation(Quat::Euler(10, 20, 30));
    const Quaternion rest = go.transform().LocalRotation();
    float most = 0.f;
    tweens.RotateAroundLocal(go, Vec3::right, 2.f, 1.f).SetEase(Ease::Shake).SetOnUpdate([&](float a) {
        most = std::max(most, std::abs(a));
    });
    world.RunFrames(15);  // a quarter: the first crest
    EXPECT_NEAR(Quat::Angle(go.transform().LocalRotation(), rest), 2.f, 0.05f);
    EXPECT_NEAR(Vec3::Distance(go.transform().Right(), rest * Vec3::right), 0.f, 1e-4f);
    world.RunFrames(45);
    const Quaternion end = go.transform().LocalRotation();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(end[i], rest[i], 1e-6f);
    EXPECT_NEAR(most, 2.f, 1e-4f);
}

TEST_F(TweenTest, ValueTweensReportTheirValueTypes) {
    Vector2 v2{0};
    Color c;
    tweens.Value(go, Vector2{0, 0}, Vector2{2, 4}, 0.5f, [&](Vector2 v) { v2 = v; });
    tweens.Value(go, Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 0.5f, [&](Color value) { c = value; });
    world.RunFrames(15);
    EXPECT_NEAR(v2.x, 1.f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    world.RunFrames(15);
    EXPECT_EQ(v2, (Vector2{2, 4}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));

    // The callback must fit the tween's value; a mismatch is a programming error, logged and ignored.
    LogCapture log;
    bool wrong = false;
    tweens.Move(go, {1, 1, 1}, 0.5f).SetOnUpdate([&](float) { wrong = true; }).SetFrom(2.f);
    world.RunFrames(30);
    EXPECT_FALSE(wrong);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Vector3 values, not float"));
}

TEST_F(TweenTest, StartActionCanBeTakenAndCompletionsAdded) {
    std::vector<std::string> order;
    TweenHandle h = tweens.MoveLocalX(go, 1.f, 0.2f)
                        .SetOnStart([&] { order.push_back("start"); })
                        .SetOnComplete([&] { order.push_back("first"); })
                        .AddOnComplete([&] { order.push_back("second"); })
                        .AddOnComplete(nullptr);
    std::function<void()> start = h.TakeOnStart();
    ASSERT_TRUE(start);
    start();  // run now, before a delay, as the tutorial hand does
    h.SetDelay(0.2f);
    world.RunFrames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "first", "second"}));

    // Completions added from inside a repeat's completion run after it, from the next repeat on.
    order.clear();
    TweenHandle loop;
    loop = tweens.Timer(go, 0.1f).SetLoopClamp(3).SetOnCompleteOnRepeat(true).SetOnComplete([&] {
        order.push_back("repeat");
        if (order.size() == 1) loop.AddOnComplete([&] { order.push_back("added"); });
    });
    world.RunFrames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"repeat", "repeat", "added", "repeat", "added"}));

    // A completion that replaces itself while it runs stays replaced.
    order.clear();
    TweenHandle swap;
    swap = tweens.Timer(go, 0.1f).SetLoopClamp(3).SetOnCompleteOnRepeat(true).SetOnComplete([&] {
        order.push_back("old");
        swap.SetOnComplete([&] { order.push_back("new"); });
    });
    world.RunFrames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"old", "new", "new"}));
}

TEST_F(TweenTest, SetFromAndSetToRedirectARunningTween) {
    TweenHandle h = tweens.Value(go, 0.f, 1.f, 1.f).SetFrom(10.f);
    float value = 0.f;
    h.SetOnUpdate([&](float v) { value = v; });
    world.RunFrames(30);
    EXPECT_NEAR(value, 5.5f, 1e-4f);
    h.SetTo(20.f);
    world.RunFrames(30);
    EXPECT_EQ(value, 20.f);
}

}  // namespace
}  // namespace tidepool::engine

/*
 * Checks coroutines that run on a behaviour: when each kind of wait resumes, how routines nest and
 * what ends them. StartRoutine runs the body at once up to its first wait, and later frames resume
 * it when that wait is met. A routine is tied to its host's object, so deactivating or destroying
 * the object ends it, while disabling the behaviour does not. Times are checked as frame counts,
 * at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::engine {
namespace {

class Host : public Behaviour {};

// Gives each test a new world with one active object and its host. The members depend on each
// other in the order written: go needs world, and host needs go.
struct RoutineFixture : ::testing::Test {
    World world;
    GameObject& go = world.MainScene().CreateGameObject("host");
    Host& host = go.AddComponent<Host>();
    std::vector<std::string> marks;

    // A routine without a wait, done as soon as it runs. Calling Mark does not run the body;
    // starting or awaiting the result does. The label is taken by value so that it lives in the
    // coroutine and not in a temporary of the caller.
    Routine Mark(std::string label) {
        marks.push_back(label);
        co_return;
    }
};

TEST_F(RoutineFixture, RunsToFirstWaitAtOnceThenAfterUpdateOnLaterFrames) {
    long startFrame = -1, resumedFrame = -1;
    host.StartRoutine([&]() -> Routine {
        startFrame = world.Time().FrameCount();
        co_await NextFrame{};
        resumedFrame = world.Time().FrameCount();
    });
    EXPECT_EQ(startFrame, 0);
    world.Frame();
    EXPECT_EQ(resumedFrame, 1);
}

TEST_F(RoutineFixture, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool gameDone = false, realDone = false;
    host.StartRoutine([&]() -> Routine {
        co_await Seconds{0.5};
        gameDone = true;
    });
    host.StartRoutine([&]() -> Routine {
        co_await RealSeconds{0.5};
        realDone = true;
    });
    world.Time().SetTimeScale(0.f);
    world.RunFrames(60);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    world.Time().SetTimeScale(1.f);
    // The paused second added nothing to the game-time wait, and 29 frames are 0.483 s, just short
    // of 0.5.
    world.RunFrames(29);
    EXPECT_FALSE(gameDone);
    world.RunFrames(1);  // 30 frames = 0.5 s of game time
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineFixture, SecondsResumeOnTheFirstFrameAtOrPastTheDeadline) {
    std::vector<long> frames;
    host.StartRoutine([&]() -> Routine {
        // Each wait counts from the frame in which the one before it ended: 1, then 1 + 6 = 7,
        // then 7 + 60 = 67.
        for (double wait : {0.0, 0.1, 1.0}) {
            co_await Seconds{wait};
            frames.push_back(world.Time().FrameCount());
        }
    });
    world.RunFrames(80);
    // 0 s still waits one frame; 0.1 s = 6 frames; 1 s = 60 frames.
    EXPECT_EQ(frames, (std::vector<long>{1, 7, 67}));
}

TEST_F(RoutineFixture, FramesUntilWhileFixedAndEndOfFrame) {
    int counter = 0;
    std::vector<std::string> order;
    host.StartRoutine([&]() -> Routine {
        co_await Frames{3};
        order.push_back("frames@" + std::to_string(world.Time().FrameCount()));
        co_await Until{[&] { return counter >= 2; }};
        order.push_back("until@" + std::to_string(counter));
        co_await While{[&] { return counter < 5; }};
        order.push_back("while@" + std::to_string(counter));
        co_await FixedStep{};
        order.push_back(world.Time().InFixedTimeStep() ? "fixed" : "not fixed");
        co_await EndOfFrame{};
        order.push_back("end");
    });
    // The counter is raised before each frame, so it equals the frame number. Frames ends in frame
    // 3. Until is already true by then but is first tested a frame later, giving 4, and While ends
    // when the counter reaches 5.
    for (int i = 0; i < 12; ++i) {
        ++counter;
        world.Frame();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"frames@3", "until@4", "while@5", "fixed", "end"}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineRunsItNestedAndResumesAfterIt) {
    host.StartRoutine([&]() -> Routine {
        marks.push_back("outer start");
        // The temporary lambda lives until the whole co_await expression is done, so its captures
        // stay valid while the inner routine waits.
        co_await [&]() -> Routine {
            marks.push_back("inner start");
            co_await Frames{2};
            marks.push_back("inner end");
        }();
        marks.push_back("outer end@" + std::to_string(world.Time().FrameCount()));
        co_await Mark("synchronous child");
    });
    EXPECT_EQ(marks, (std::vector<std::string>{"outer start", "inner start"}));
    world.RunFrames(3);
    // The inner routine ends in frame 2 and the outer one goes on in that same frame. The last
    // child has no wait, so it finishes there as well.
    EXPECT_EQ(marks, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end@2",
                                               "synchronous child"}));
}

TEST_F(RoutineFixture, StoppedByHandleDeactivationAndDestructionButNotByDisabling) {
    int ticks[3] = {0, 0, 0};
    // A named lambda, because the coroutines reach ticks through its capture and it must therefore
    // stay alive while they run.
    auto looping = [&](int slot) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++ticks[slot];
        }
    };
    RoutineHandle byHandle = host.StartRoutine(looping(0));
    host.StartRoutine(looping(1));
    world.RunFrames(2);
    EXPECT_TRUE(byHandle.IsRunning());
    byHandle.Stop();
    EXPECT_FALSE(byHandle.IsRunning());
    host.SetEnabled(false);
    world.RunFrames(2);
    // Slot 0 was stopped after two frames; slot 1 ran for two more, 2 + 2 = 4.
    EXPECT_EQ(ticks[0], 2);
    EXPECT_EQ(ticks[1], 4);  // disabling the behaviour does not stop its routines

    go.SetActive(false);
    go.SetActive(true);  // back on, but the routine has ended for good
    world.RunFrames(2);
    EXPECT_EQ(ticks[1], 4);

    host.StartRoutine(looping(2));
    world.Frame();
    world.MainScene().Destroy(go);
    world.RunFrames(3);
    EXPECT_EQ(ticks[2], 2);  // the object lives to the end of the frame it was destroyed in
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, LocalsAreDestroyedWhenTheOwnerDies) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    // The pointer is passed as a parameter, which is moved into the coroutine's own storage. A
    // capture would stay in the lambda, a temporary that is gone before the routine resumes.
    host.StartRoutine([](std::shared_ptr<int> held) -> Routine {
        co_await Seconds{100};
        ++*held;
    }(std::move(alive)));
    world.Frame();
    EXPECT_FALSE(watch.expired());
    world.MainScene().Destroy(go);
    world.Frame();
    // The routine held the only owning pointer and was still waiting, so expiry shows that its
    // locals were destroyed with the host.
    EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineFixture, CannotStartOnInactiveObjectAndExceptionsStopOnlyTheirRoutine) {
    LogCapture log;
    go.SetActive(false);
    RoutineHandle h = host.StartRoutine(Mark("never"));
    // A refused start logs an error and returns a handle that is not running; the body does not
    // run at all.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
    go.SetActive(true);

    bool survivor = false;
    host.StartRoutine([&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    });
    host.StartRoutine([&]() -> Routine {
        co_await Frames{2};
        survivor = true;
    });
    world.RunFrames(2);
    // The exception ends up in the log and does not leave RunFrames, so the other routine still
    // resumes in frame 2.
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_TRUE(survivor);
}

TEST_F(RoutineFixture, RoutineMayStopItselfAndStartOthers) {
    RoutineHandle self;
    int after = 0;
    self = host.StartRoutine([&]() -> Routine {
        co_await NextFrame{};
        host.StartRoutine(Mark("spawned"));
        // This ends the calling routine as well. The code goes on to its next wait and is not
        // resumed from there, so after stays 0. The spawned routine had already finished when it
        // was started.
        host.StopAllRoutines();
        co_await NextFrame{};
        ++after;
    });
    world.RunFrames(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"spawned"}));
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}

}  // namespace
}  // namespace tidepool::engine

/*
 * Steps particle systems through whole frames and compares particle counts, clocks and positions
 * with values worked out by hand. The tests build their systems through one helper that configures
 * the object while it is inactive and then activates it, so the settings are in place when play on
 * awake takes effect. From there they cover emission and lifetime, stopping and looping, bursts,
 * time scale, activation, child systems, motion under gravity and seeded randomness. Most expected
 * counts follow from two rules: the first particle is born at time 0, and a particle is gone once
 * its lifetime has passed.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

namespace tidepool::engine {
namespace {

// Frames are 1/60 s. Every system here plays on awake, so it starts playing when its object is activated,
// between frames; the next frame is its first step.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is switched off before the component is added, because configure has to run
    // before activation: a setting such as SetPlayOnAwake(false) would come too late on a system
    // that had already started. A parent makes the new system a child in the transform hierarchy.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure, Transform* parent = nullptr) {
        GameObject& go = world.MainScene().CreateGameObject("Effect", parent);
        go.SetActive(false);
        ParticleSystem& particles = go.AddComponent<ParticleSystem>();
        configure(particles);
        go.SetActive(true);
        return particles;
    }
    // One cycle gives ten births, at 0, 0.1 ... 0.9 s, and each particle lives 0.5 s. The last one
    // therefore dies at 1.4 s, after emission has ended.
    static void OneSecondAtTenPerSecond(ParticleSystem& p) {
        p.SetDuration(1.f);
        p.SetLooping(false);
        p.SetStartLifetime(0.5f);
        p.SetEmissionRate(10.f);
    }

    World world;
};

TEST_F(ParticleSystemTest, NonLoopingSystemPlaysItsCycleThenLivesUntilItsLastParticleDies) {
    ParticleSystem& p = Make(OneSecondAtTenPerSecond);
    EXPECT_TRUE(p.IsPlaying());
    world.RunFrames(27);  // 0.45 s: born at 0, 0.1 ... 0.4, none dead yet
    EXPECT_EQ(5, p.ParticleCount());
    EXPECT_NEAR(0.45f, p.Time(), 1e-4f);
    EXPECT_TRUE(p.IsEmitting());

    world.RunFrames(34);  // 1.017 s: the cycle is over; the ones born at 0.6 ... 0.9 still live
    EXPECT_FALSE(p.IsEmitting());
    // A system that runs out by itself counts as playing until its last particle dies, whereas
    // Stop() ends IsPlaying at once.
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
    EXPECT_EQ(4, p.ParticleCount());
    // The clock halts at the duration instead of running on to 1.017.
    EXPECT_FLOAT_EQ(1.f, p.Time());

    world.RunFrames(22);  // 1.383 s: the last one, born at 0.9, has 0.017 s left
    EXPECT_TRUE(p.IsAlive());
    EXPECT_EQ(1, p.ParticleCount());
    world.RunFrames(2);  // 1.417 s
    EXPECT_FALSE(p.IsAlive());
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(0, p.ParticleCount());

    // Playing again starts a new cycle.
    p.Play();
    world.RunFrames(1);
    EXPECT_TRUE(p.IsEmitting());
    EXPECT_EQ(1, p.ParticleCount());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheParticlesLiveOutTheirLifetime) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        OneSecondAtTenPerSecond(s);
        // Looping gives emission no end of its own, so only Stop() can end it.
        s.SetLooping(true);
    });
    world.RunFrames(27);  // the last particle is born at 0.4 s
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsAlive());
    world.RunFrames(26);  // 0.883 s
    EXPECT_EQ(1, p.ParticleCount());
    EXPECT_TRUE(p.IsAlive());
    world.RunFrames(2);  // 0.917 s
    EXPECT_FALSE(p.IsAlive());

    p.Play();
    world.RunFrames(10);
    EXPECT_TRUE(p.IsAlive());
    // The particles go within the call, with no frame needed to remove them.
    p.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(0, p.ParticleCount());
}

TEST_F(ParticleSystemTest, LoopingSystemKeepsEmittingAcrossCyclesUpToItsMaximum) {
    // With a lifetime of 10 s nothing dies during the test, so the count equals the number of
    // births. Looping is not set here; the test relies on it being on by default.
    auto halfSecondLoop = [](ParticleSystem& s) {
        s.SetDuration(0.5f);
        s.SetStartLifetime(10.f);
        s.SetEmissionRate(10.f);
    };
    ParticleSystem& roomy = Make(halfSecondLoop);
    ParticleSystem& capped = Make([&](ParticleSystem& s) {
        halfSecondLoop(s);
        s.SetMaxParticles(7);
    });
    world.RunFrames(61);  // 1.017 s: two full cycles of five, and the first of the third
    EXPECT_EQ(11, roomy.ParticleCount());
    // The clock wraps at the end of each cycle: 61 frames are two cycles of 30 and one frame more.
    EXPECT_NEAR(1.f / 60.f, roomy.Time(), 1e-4f);
    EXPECT_TRUE(roomy.IsEmitting());
    EXPECT_EQ(7, capped.ParticleCount());

    // A rate that does not divide the cycle runs on evenly across cycles: one particle every 1/3 s.
    ParticleSystem& uneven = Make([&](ParticleSystem& s) {
        halfSecondLoop(s);
        s.SetEmissionRate(3.f);
    });
    // Restarting the emission interval in every cycle would give births at 0 and 1/3 s of each
    // half second, nine by now instead of seven.
    world.RunFrames(125);  // 2.083 s: born at 0, 1/3, 2/3 ... 2
    EXPECT_EQ(7, uneven.ParticleCount());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeInEachCycle) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.SetDuration(1.f);
        s.SetLooping(false);
        // With no steady emission and a lifetime longer than the 92 frames run here, the bursts
        // alone decide the count.
        s.SetEmissionRate(0.f);
        s.SetStartLifetime(3.f);
        s.SetBursts({{0.f, 5}, {0.5f, 3}});
    });
    world.RunFrames(1);
    EXPECT_EQ(5, p.ParticleCount());
    world.RunFrames(28);  // 0.483 s
    EXPECT_EQ(5, p.ParticleCount());
    world.RunFrames(3);  // 0.533 s
    EXPECT_EQ(8, p.ParticleCount());
    world.RunFrames(60);
    // The cycle ended at 1 s and does not loop, so neither burst fires again.
    EXPECT_EQ(8, p.ParticleCount());
    EXPECT_FALSE(p.IsEmitting());
}

TEST_F(ParticleSystemTest, ScaledSystemsWaitWhileTheGameIsPausedUnscaledOnesRunOn) {
    ParticleSystem& scaled = Make(OneSecondAtTenPerSecond);
    ParticleSystem& unscaled = Make([](ParticleSystem& s) {
        OneSecondAtTenPerSecond(s);
        s.SetUseUnscaledTime(true);
    });
    world.RunFrames(9);
    world.Time().SetTimeScale(0.f);
    world.RunFrames(30);
    // Nine frames passed before the pause, 9/60 = 0.15 s, and the births at 0 and 0.1 s stay alive
    // because their age stands still too.
    EXPECT_NEAR(0.15f, scaled.Time(), 1e-4f);
    EXPECT_EQ(2, scaled.ParticleCount());
    EXPECT_NEAR(0.65f, unscaled.Time(), 1e-4f);
    EXPECT_EQ(5, unscaled.ParticleCount());  // 0.2 ... 0.6 alive, 0 and 0.1 gone
}

TEST_F(ParticleSystemTest, ActivationPlaysOnAwakeAndDeactivationStopsAndClears) {
    ParticleSystem& p = Make(OneSecondAtTenPerSecond);
    world.RunFrames(12);
    EXPECT_GT(p.ParticleCount(), 0);
    p.gameObject().SetActive(false);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(0, p.ParticleCount());
    world.RunFrames(3);
    p.gameObject().SetActive(true);
    EXPECT_TRUE(p.IsPlaying());
    world.RunFrames(1);
    // Reactivation starts a fresh cycle; resuming the old one would show more than 0.2 s here.
    EXPECT_NEAR(1.f / 60.f, p.Time(), 1e-5f);

    ParticleSystem& manual = Make([](ParticleSystem& s) { s.SetPlayOnAwake(false); });
    world.RunFrames(5);
    EXPECT_FALSE(manual.IsPlaying());
    EXPECT_FALSE(manual.IsAlive());
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParent) {
    auto quiet = [](ParticleSystem& s) {
        OneSecondAtTenPerSecond(s);
        // Without play on awake, the child can only have been started by its parent's Play().
        s.SetPlayOnAwake(false);
    };
    ParticleSystem& parent = Make(quiet);
    ParticleSystem& child = Make(quiet, &parent.transform());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    world.RunFrames(10);
    // Passing false limits Stop, Clear and IsAlive to the system itself; without an argument they
    // take in the children as well.
    parent.Stop(false);
    EXPECT_TRUE(child.IsPlaying());
    parent.Clear(false);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive());  // through the child
    parent.Stop();
    parent.Clear();
    EXPECT_FALSE(child.IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheEmitterAxisAndFallWithGravity) {
    // Zero angle and radius remove the spread, leaving one particle that starts at the emitter and
    // flies straight along its forward axis.
    auto straightShot = [](ParticleSystem& s) {
        s.SetShapeAngle(0.f);
        s.SetShapeRadius(0.f);
        s.SetStartSpeed(2.f);
        s.SetStartLifetime(5.f);
        s.SetEmissionRate(0.f);
        s.SetBursts({{0.f, 1}});
        s.SetGravityModifier(1.f);
    };
    ParticleSystem& local = Make(straightShot);
    ParticleSystem& inWorld = Make([&](ParticleSystem& s) {
        straightShot(s);
        s.SetSimulationSpace(ParticleSystem::Space::World);
    });
    // The pose is set after activation but before the first frame. The burst at time 0 fires in
    // that frame, so the world-space particle is also born at the new pose.
    for (ParticleSystem* p : {&local, &inWorld}) {
        p->transform().SetPosition({1.f, 0.f, 0.f});
        p->transform().SetEulerAngles({0.f, 90.f, 0.f});  // forward is +X
    }
    world.RunFrames(30);
    // Free fall in closed form: after 0.5 s the drop is an eighth of kGravity, while the speed of
    // 2 carries the particle from x = 1 to x = 2.
    const float t = 0.5f, drop = 0.5f * ParticleSystem::kGravity * t * t;
    for (ParticleSystem* p : {&local, &inWorld}) {
        ASSERT_EQ(1, p->ParticleCount());
        const Vector3 at = p->WorldPosition(p->Particles()[0]);
        EXPECT_NEAR(1.f + 2.f * t, at.x, 1e-3f);
        EXPECT_NEAR(-drop, at.y, 1e-3f);
        EXPECT_NEAR(0.f, at.z, 1e-3f);
    }
    // Moving the emitter carries local particles along and leaves world ones where they are.
    local.transform().SetPosition({1.f, 5.f, 0.f});
    // No frame runs between the move and the checks, so any difference comes from the emitter's
    // transform alone.
    inWorld.transform().SetPosition({1.f, 5.f, 0.f});
    EXPECT_NEAR(5.f - drop, local.WorldPosition(local.Particles()[0]).y, 1e-3f);
    EXPECT_NEAR(-drop, inWorld.WorldPosition(inWorld.Particles()[0]).y, 1e-3f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto spray = [](ParticleSystem& s) {
        s.SetStartSpeed({1.f, 4.f});
        s.SetStartSize({0.1f, 0.3f});
        s.SetEmissionRate(50.f);
        s.SetRandomSeed(42);
    };
    ParticleSystem& a = Make(spray);
    ParticleSystem& b = Make(spray);
    world.RunFrames(20);
    // Equal counts are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    ASSERT_GT(a.ParticleCount(), 10);
    bool spread = false;
    for (int i = 0; i < a.ParticleCount(); ++i) {
        const ParticleSystem::Particle &pa = a.Particles()[static_cast<size_t>(i)],
                                       &pb = b.Particles()[static_cast<size_t>(i)];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.size, pb.size);
        EXPECT_GE(pa.size, 0.1f);
        EXPECT_LE(pa.size, 0.3f);
        // Particles all sharing one x would match between the systems without showing any
        // variation, so at least one has to differ from the first.
        spread = spread || pa.position.x != a.Particles()[0].position.x;
    }
    EXPECT_TRUE(spread);
}

}  // namespace
}  // namespace tidepool::engine

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// A cosmetic effect. Particles are born at the emitter, inside a cone around its forward axis, fly off at
// the start speed (pulled by gravity times the gravity modifier) and die when their lifetime is over. One
// cycle lasts `duration` seconds: the emission rate spreads particles over it from its first moment on, and
// bursts add a number of particles at set times in it. A looping system starts the next cycle at once;
// another stops emitting at the end of its cycle and stops playing when its last particle has died.
//
// The render system advances every active system once a frame, in scaled game time unless the system uses
// unscaled time (effects shown while the game is paused). The simulation is deterministic (its own seeded
// random source, so effects never disturb the game's) and allocation-free once the pool of max particles
// has been reserved on the first frame that plays.
class ParticleSystem final : public Component {
public:
    // A value picked uniformly between min and max for each particle; a single number is a constant.
    struct Range {
        float min = 0;
        float max = 0;
        Range(float value) : min(value), max(value) {}  // implicit: a plain number reads as a constant
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 0;
    };
    struct Particle {
        Vector3 position{0};  // in the simulation space
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 0;
        float size = 0;
        Color color;
    };
    // Local: particles move with the emitter. World: once born, they stay where the world has them.
    enum class Space { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    static constexpr float kMinDuration = 0.05f;
    static constexpr float kGravity = 9.81f;

    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    Range StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(Range seconds) { _startLifetime = seconds; }
    Range StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(Range speed) { _startSpeed = speed; }
    Range StartSize() const { return _startSize; }
    void SetStartSize(Range size) { _startSize = size; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    // Particles per second.
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond < 0.f ? 0.f : perSecond; }
    const std::vector<Burst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }
    // Particles beyond this many are not born.
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    // Plays each time the object becomes active; deactivation stops and clears the system.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    Space SimulationSpace() const { return _space; }
    void SetSimulationSpace(Space space) { _space = space; }
    // Half the opening angle of the emission cone, in degrees, and the radius of its base.
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees) { _shapeAngle = degrees; }
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = radius; }
    void SetRandomSeed(uint32_t seed) { _random.SetSeed(seed); }

    // The child systems (active descendants) follow along unless withChildren is false. Play on a playing
    // system does nothing; on a stopped one it starts a new cycle and keeps the particles still alive.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes the particles; emission goes on.
    void Clear(bool withChildren = true);
    // From Play until Stop, or until a non-looping system has emitted its cycle and its last particle died.
    bool IsPlaying() const { return _playing; }
    // Still producing particles in this cycle.
    bool IsEmitting() const { return _emitting; }
    // Emitting or with particles alive (here or, withChildren, in a child system).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float Time() const { return _time; }

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    Vector3 WorldPosition(const Particle& particle) const;

    // One simulation step; the render system calls it once a frame.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Self, class F>
    static void ForEachSystem(Self& self, bool withChildren, F&& call);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void Emit(float deltaTime);
    void EmitBetween(float from, float to, float frameEnd);
    // False when the pool is full.
    bool Spawn(float age);
    float Pick(Range range);
    Vector3 Gravity() const;

    float _duration = 5.f;
    bool _looping = true;
    Range _startLifetime{5.f};
    Range _startSpeed{5.f};
    Range _startSize{1.f};
    Color _startColor = Color::White();
    float _gravityModifier = 0.f;
    float _emissionRate = 10.f;
    std::vector<Burst> _bursts;
    int _maxParticles = 1000;
    bool _playOnAwake = true;
    bool _useUnscaledTime = false;
    Space _space = Space::Local;
    float _shapeAngle = 25.f;
    float _shapeRadius = 1.f;

    bool _playing = false;
    bool _emitting = false;
    float _time = 0.f;
    float _nextRateEmission = 0.f;  // cycle time of the next particle from the rate
    std::vector<Particle> _particles;
    RandomSource _random{0x7A3DU};
};

}  // namespace tidepool::engine

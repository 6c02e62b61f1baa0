/*
 * Simulates particles that are emitted at a steady rate and in bursts, and pulled by gravity.
 * Advance drives each frame: it ages and moves the particles already there, then Emit walks
 * through the cycle time and EmitBetween spawns the new ones. Spawn moves a newborn by its own
 * age, so emission has to come after the move loop or newborns would move twice. _emitting means
 * more particles may come; _playing outlasts it until the pool is empty, unless StopSelf ends
 * both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

void ParticleSystem::SetDuration(float seconds) {
    // Emit uses up a frame one cycle at a time, so a looping system of zero length would never
    // finish its loop.
    _duration = std::max(seconds, kMinDuration);
}

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(count, 0);
    // Cuts from the end of the pool, which need not hold the youngest particles, since Advance
    // reorders it on removal.
    if (_particles.size() > static_cast<size_t>(_maxParticles))
        _particles.resize(static_cast<size_t>(_maxParticles));
}

// Self may be const, which lets IsAlive share this walk with Play, Stop and Clear.
template <class Self, class F>
void ParticleSystem::ForEachSystem(Self& self, bool withChildren, F&& call) {
    if (!withChildren) {
        call(self);
        return;
    }
    // The engine allows one particle system per object.
    self.gameObject().VisitHierarchy(false, [&](const GameObject& go) {
        if (ParticleSystem* system = go.GetComponent<ParticleSystem>()) call(*system);
        return true;
    });
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(*this, withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    ForEachSystem(*this, withChildren, [&alive](const ParticleSystem& s) {
        alive = alive || s._emitting || !s._particles.empty();
    });
    return alive;
}

void ParticleSystem::PlaySelf() {
    // Playing again changes nothing while the last particles of a finished cycle are still alive.
    // After StopSelf it restarts from time 0 and keeps any particles left.
    if (_playing) return;
    _playing = true;
    _emitting = true;
    _time = 0.f;
    _nextRateEmission = 0.f;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    _playing = false;
    _emitting = false;
    // Without the clear, the remaining particles live out their time, as Advance keeps running
    // until the pool is empty.
    if (behavior == StopBehavior::StopEmittingAndClear) _particles.clear();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return _space == Space::Local ? transform().TransformPoint(particle.position) : particle.position;
}

Vector3 ParticleSystem::Gravity() const {
    const Vector3 world{0.f, -kGravity * _gravityModifier, 0.f};
    // Local particles move along the object's axes, so world down is turned into them: on an
    // object rolled 90 degrees about Z the pull is sideways.
    return _space == Space::Local ? transform().InverseTransformDirection(world) : world;
}

void ParticleSystem::Advance(float deltaTime) {
    if (deltaTime <= 0.f || (!_playing && _particles.empty())) return;
    // Exact for a constant pull, so the path does not depend on the frame rate.
    const Vector3 gravity = Gravity();
    const Vector3 velocityStep = gravity * deltaTime;
    const Vector3 gravityDrop = gravity * (0.5f * deltaTime * deltaTime);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put because that one has not been
            // advanced yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Uses the velocity from before this step, so it must precede the velocity update. With a
        // pull of 10 from rest, one step of 0.2 s drops 0.2, and two of 0.1 s drop 0.05 + 0.15,
        // the same.
        p.position += p.velocity * deltaTime + gravityDrop;
        p.velocity += velocityStep;
        ++i;
    }
    if (_emitting) {
        if (_particles.capacity() < static_cast<size_t>(_maxParticles))
            _particles.reserve(static_cast<size_t>(_maxParticles));
        Emit(deltaTime);
    }
    // Checked after Emit, which may have just ended the only cycle.
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Emit(float deltaTime) {
    // A long frame may run past the end of the cycle, and a looping system through several cycles.
    float remaining = deltaTime;
    while (remaining > 0.f) {
        const float cycleLeft = _duration - _time;
        const bool cycleEnds = remaining >= cycleLeft;
        // The third argument is the frame's end on this cycle's clock and may lie past the cycle.
        // With duration 1, _time 0.75 and a 0.5 s frame, the passes cover 0.75 to 1 (frame end
        // 1.25) and then 0 to 0.25 (frame end 0.25).
        EmitBetween(_time, cycleEnds ? _duration : _time + remaining, _time + remaining);
        if (!cycleEnds) {
            _time += remaining;
            return;
        }
        remaining -= cycleLeft;
        if (!_looping) {
            _time = _duration;
            _emitting = false;
            return;
        }
        _time = 0.f;
        _nextRateEmission -= _duration;  // the rate runs on evenly across cycles
    }
}

void ParticleSystem::EmitBetween(float from, float to, float frameEnd) {
    // Ages are counted from each particle's own moment of birth to the end of the frame.
    for (const Burst& burst : _bursts) {
        // The stretch includes from but not to, so a burst on the border between two frames fires
        // once, and one at the full duration does not fire.
        if (burst.time < from || burst.time >= to) continue;
        for (int i = 0; i < burst.count; ++i)
            if (!Spawn(frameEnd - burst.time)) break;
    }
    if (_emissionRate <= 0.f) return;
    const float interval = 1.f / _emissionRate;
    while (_nextRateEmission < to) {
        // Skipping whole intervals keeps the beat: with the next emission at 0.3, to = 1 and an
        // interval of 0.25, ceil(2.8) = 3 intervals lead to 1.05.
        if (!Spawn(frameEnd - _nextRateEmission)) {
            // The pool is full: the particles due in this stretch are lost, as in the engine.
            _nextRateEmission += std::max(1.f, std::ceil((to - _nextRateEmission) / interval)) * interval;
            return;
        }
        _nextRateEmission += interval;
    }
}

float ParticleSystem::Pick(Range range) {
    // A fixed value draws no random number, so turning it into a range shifts the later draws.
    return range.min == range.max ? range.min : _random.Range(range.min, range.max);
}

// False means only that the pool is full; the callers stop spawning on it.
bool ParticleSystem::Spawn(float age) {
    if (_particles.size() >= static_cast<size_t>(_maxParticles)) return false;
    Particle p;
    p.lifetime = Pick(_startLifetime);
    p.size = Pick(_startSize);
    p.color = _startColor;
    const float speed = Pick(_startSpeed);
    // A point on the cone's base and a direction tilted away from its axis on the same side.
    const float around = _random.Value() * 2.f * Mathf::PI;
    const float tilt = _random.Value() * _shapeAngle * Mathf::Deg2Rad;
    // The square root spreads points evenly over the disc: a quarter of them fall within half the
    // radius, which holds a quarter of the area.
    const float radius = _shapeRadius * std::sqrt(_random.Value());
    const Vector3 side{std::cos(around), std::sin(around), 0.f};
    const Vector3 localPosition = side * radius;
    const Vector3 localDirection = side * std::sin(tilt) + Vec3::forward * std::cos(tilt);
    // Comes after the random draws, so a particle that is skipped uses up as many as one that is
    // kept.
    if (age >= p.lifetime) return true;  // born and gone within this frame
    if (_space == Space::Local) {
        p.position = localPosition;
        p.velocity = localDirection * speed;
    } else {
        p.position = transform().TransformPoint(localPosition);
        p.velocity = transform().TransformDirection(localDirection) * speed;
    }
    const Vector3 gravity = Gravity();
    // The same formula as in Advance, with position before velocity.
    p.position += p.velocity * age + gravity * (0.5f * age * age);
    p.velocity += gravity * age;
    p.age = age;
    _particles.push_back(p);
    return true;
}

void ParticleSystem::OnEnable() {
    RenderSystem::Track(*this, true);
    if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    RenderSystem::Track(*this, false);
    // Clearing here means that enabling the object again begins with an empty pool.
    StopSelf(StopBehavior::StopEmittingAndClear);
}

}  // namespace tidepool::engine

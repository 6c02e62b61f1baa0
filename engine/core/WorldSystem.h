#pragma once

namespace tidepool::engine {

class World;

// An engine service that takes part in the frame (physics, tweens, animation, input, drawing). Each phase
// hook runs at the point World::Frame gives it, systems within a phase ordered by Order().
class WorldSystem {
public:
    explicit WorldSystem(World& world) : _world(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    virtual int Order() const { return 0; }
    virtual void FixedStep() {}    // after the behaviours' FixedUpdate
    virtual void Input() {}        // before Update
    virtual void AfterUpdate() {}  // after Update and the frame's routines
    virtual void Render() {}       // after LateUpdate

    World& world() const { return _world; }

private:
    World& _world;
};

// Standard orders within a phase.
namespace SystemOrder {
inline constexpr int Physics3D = 100;
inline constexpr int Physics2D = 200;
inline constexpr int Navigation = 100;
inline constexpr int Tweens = 200;
inline constexpr int Animation = 300;
inline constexpr int EventSystem = 100;
}  // namespace SystemOrder

}  // namespace tidepool::engine

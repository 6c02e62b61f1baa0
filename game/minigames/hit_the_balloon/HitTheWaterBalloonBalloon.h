#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"

namespace tidepool::engine {
class Animator;
class ParticleSystem;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::hit_the_balloon {

class HitTheWaterBalloonMiniGameManager;

// One water balloon on its post. It floats until it is hit, then pops once, with a splash.
class HitTheWaterBalloonBalloon final : public engine::Behaviour {
public:
    static constexpr const char* kAnimatorController = "balloon_balloon";
    static constexpr const char* kPopState = "Pop";

    // Builds balloon number index of a variant at position (the top of its post), under parent.
    static HitTheWaterBalloonBalloon& Build(engine::Scene& scene, engine::Transform& parent,
                                            const HitTheWaterBalloonLayout& layout,
                                            const HitTheWaterBalloonLayout::Balloon& balloon,
                                            engine::Vector3 position, int index);

    // Takes the animator of its own object.
    void Initialize(HitTheWaterBalloonMiniGameManager& manager);
    void Pop();
    bool IsPopped() const { return _popped; }

private:
    engine::Ref<HitTheWaterBalloonMiniGameManager> _hitTheWaterBalloonMiniGameManager;
    std::string _popAnim = kPopState;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ParticleSystem> _splash;
    bool _popped = false;
};

}  // namespace tidepool::minigames::hit_the_balloon

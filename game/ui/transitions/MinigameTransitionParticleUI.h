#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TransitionParticleUI.h"

namespace tidepool::engine {
class JsonField;
class ParticleSystem;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The game's transition: one particle system on the element's object or below it, played when the element
// opens (the system plays on activation) and running on unscaled time.
// A transition type by its enumeration name; anything else fails naming the field.
TransitionParticleTypes ParseTransitionTypeField(const engine::JsonField& field);

class MinigameTransitionParticleUI final : public TransitionParticleUI {
public:
    explicit MinigameTransitionParticleUI(TransitionParticleTypes type) : TransitionParticleUI(type) {}

    void SetParticleSystem(engine::ParticleSystem* particles);
    // One transition of assets/ui/ui_root.json's "transitions": {"type", "duration", "startLifetime",
    // "startSpeed", "startSize", "color", "burst"}; closed, its particles on unscaled time.
    static MinigameTransitionParticleUI& Build(engine::Scene& scene, engine::Transform* parent,
                                               const engine::JsonField& entry);
    // The system's cycle plus the longest start lifetime.
    float MaxParticleLifeTime() const override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace tidepool::ui

#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TransitionParticleUI.h"

namespace tidepool::engine {
class ParticleSystem;
}

namespace tidepool::ui {

// The game's transition: one particle system on the element's object or below it, played when the element
// opens (the system plays on activation) and running on unscaled time.
class MinigameTransitionParticleUI final : public TransitionParticleUI {
public:
    explicit MinigameTransitionParticleUI(TransitionParticleTypes type) : TransitionParticleUI(type) {}

    void SetParticleSystem(engine::ParticleSystem* particles);
    // The system's cycle plus the longest start lifetime.
    float MaxParticleLifeTime() const override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace tidepool::ui

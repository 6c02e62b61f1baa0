#include "game/ui/transitions/MinigameTransitionParticleUI.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

namespace tidepool::ui {

void MinigameTransitionParticleUI::SetParticleSystem(engine::ParticleSystem* particles) {
    _particleSystem = engine::Ref<engine::ParticleSystem>(particles);
}

float MinigameTransitionParticleUI::MaxParticleLifeTime() const {
    const engine::ParticleSystem* particles = _particleSystem.get();
    if (!particles) return 0.f;
    const engine::ParticleSystem::Range lifetime = particles->StartLifetime();
    return particles->Duration() + std::max(lifetime.min, lifetime.max);
}

}  // namespace tidepool::ui

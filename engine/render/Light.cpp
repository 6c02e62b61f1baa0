/*
 * Takes the light's direction from its transform and keeps it tracked by RenderSystem from
 * OnEnable to OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

Vector3 Light::Direction() const {
    return transform().Forward();
}

void Light::OnEnable() {
    RenderSystem::Track(*this, true);
}
void Light::OnDisable() {
    RenderSystem::Track(*this, false);
}

}  // namespace tidepool::engine

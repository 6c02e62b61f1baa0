#pragma once

#include <memory>
#include <string_view>

#include "game/minigames/ring_stack/RingStackLayouts.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::core {
struct MiniGameTemplateRegistration;
}

namespace tidepool::minigames::ring_stack {

inline constexpr std::string_view kRingStackPrefabName = "RingStack";
// The animator controller of every pole: assets/animators/ring_pole.json.
inline constexpr std::string_view kPoleAnimatorController = "ring_pole";

// Builds the Ring Stack template: the manager and its tutorial hand on the root, the camera (which picks
// the poles' input areas), the beach, and every level of the layouts inactive, each with its poles (input
// area, animator, slot markers, control point, ghost ring) and its rings.
engine::GameObject& BuildRingStack(engine::Scene& scene, engine::Transform* parent,
                                   const RingStackLayouts& layouts);

// The template as the start-up scene registers it, built from these layouts.
core::MiniGameTemplateRegistration RingStackTemplate(std::shared_ptr<const RingStackLayouts> layouts);
// The same with the shipped layouts, read now, so a broken file stops the start-up with its name.
core::MiniGameTemplateRegistration RingStackTemplate();

}  // namespace tidepool::minigames::ring_stack

#pragma once

#include <memory>
#include <string_view>

#include "game/minigames/sun_bed_sorting/SunBedSortingContent.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::core {
struct MiniGameTemplateRegistration;
}

namespace tidepool::minigames::sun_bed_sorting {

inline constexpr std::string_view kSunBedSortingPrefabName = "SunBedSorting";
// The animator controller of every item's model: assets/animators/sun_bed_item.json.
inline constexpr std::string_view kItemAnimatorController = "sun_bed_item";

// Builds the Sun Bed Sorting template: the manager and the controller on the root, the camera, the
// mini-game's canvas with the full-screen input container, the beach, and the sun beds, each a group of
// places (pivot, trigger, ghost). The items are built by the controller when a level starts.
engine::GameObject& BuildSunBedSorting(engine::Scene& scene, engine::Transform* parent,
                                       std::shared_ptr<const SunBedSortingContent> content);

// The template as the start-up scene registers it, built from this content.
core::MiniGameTemplateRegistration SunBedSortingTemplate(std::shared_ptr<const SunBedSortingContent> content);
// The same with the shipped content, read now, so a broken file stops the start-up with its name.
core::MiniGameTemplateRegistration SunBedSortingTemplate();

}  // namespace tidepool::minigames::sun_bed_sorting

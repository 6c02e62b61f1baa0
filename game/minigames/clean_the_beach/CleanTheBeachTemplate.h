#pragma once

#include <memory>
#include <string_view>

#include "game/core/StartupScene.h"
#include "game/minigames/clean_the_beach/CleanTheBeachLayouts.h"

namespace tidepool::minigames::clean_the_beach {

// The Clean the Beach template: the manager and its tutorial hand on the root, the camera, the beach and
// the sea with their stoppers, the water cannon with its input canvas, and one builder per authored layout
// (the castles with their bars, the beach balls and the tutorial's start point), all of primitive shapes.
struct CleanTheBeachTemplate {
    static constexpr std::string_view kPrefabName = "CleanTheBeach";
    // assets/animators/beach_castle.json
    static constexpr std::string_view kCastleController = "beach_castle";

    // What the start-up scene registers, over the given or the shipped layouts
    // (CleanTheBeachLayouts::DefaultPath(), read now so a broken file stops the start-up with its name).
    static core::MiniGameTemplateRegistration Registration(
        std::shared_ptr<const CleanTheBeachLayouts> layouts);
    static core::MiniGameTemplateRegistration Registration();
};

}  // namespace tidepool::minigames::clean_the_beach

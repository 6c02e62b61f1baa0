#pragma once

#include <memory>
#include <string_view>

#include "engine/core/PrefabRegistry.h"
#include "game/core/StartupScene.h"
#include "game/minigames/crossy_sharks/CrossySharkContent.h"

namespace tidepool::minigames::crossy_sharks {

// The Crossy Sharks template: the mini-game the mini-game system copies for every level of this type
// (manager, camera, water, shore, dock, the full-screen input catcher and the tutorial hand's tap), with one
// layout builder per authored layout (the swimmers, sharks and finish line the manager places under itself
// for one variant). Everything is built of primitive shapes from the authored content.
struct CrossySharksTemplate {
    static constexpr std::string_view kPrefabName = "CrossySharks";

    static engine::PrefabBuilder Builder(std::shared_ptr<const CrossySharkContent> content);
    // What the start-up scene registers, over the given or the shipped content
    // (CrossySharkContent::DefaultPath()).
    static core::MiniGameTemplateRegistration Registration(std::shared_ptr<const CrossySharkContent> content);
    static core::MiniGameTemplateRegistration Registration();
};

}  // namespace tidepool::minigames::crossy_sharks

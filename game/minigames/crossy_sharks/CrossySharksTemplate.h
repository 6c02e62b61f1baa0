#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/minigames/crossy_sharks/CrossySharkContent.h"

namespace tidepool::engine {
class PrefabRegistry;
}

namespace tidepool::minigames::crossy_sharks {

// The Crossy Sharks template and its layouts as prefabs: the template is the mini-game the mini-game system
// copies for every level of this type (manager, camera, water, shore, dock, the full-screen input catcher
// and the tutorial hand's tap); each layout is the swimmers, sharks and finish line the manager places under
// itself for one variant. Everything is built of primitive shapes from the authored content.
struct CrossySharksTemplate {
    static constexpr std::string_view kPrefabName = "CrossySharks";
    static std::string LayoutPrefabName(size_t index);

    // Registers the template and one prefab per layout of content.
    static void Register(engine::PrefabRegistry& prefabs, std::shared_ptr<const CrossySharkContent> content);
    // The same with the shipped content (CrossySharkContent::DefaultPath()).
    static void Register(engine::PrefabRegistry& prefabs);
};

}  // namespace tidepool::minigames::crossy_sharks

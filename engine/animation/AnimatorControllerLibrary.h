#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animation/AnimatorController.h"

namespace tidepool::engine {

// The controllers of one world, by name: "hand" is <folder>/hand.json (assets/animators/ by default).
// Each file is parsed once per world, on first use, and shared by every animator that plays it; a file that
// fails to load throws AssetError on every attempt and is not cached.
class AnimatorControllerLibrary {
public:
    explicit AnimatorControllerLibrary(std::filesystem::path folder);

    std::shared_ptr<const AnimatorController> Get(std::string_view name);
    // Makes a controller built elsewhere (a test, a tool) available under a name, replacing any cached one.
    void Add(std::string name, std::shared_ptr<const AnimatorController> controller);
    size_t Count() const { return _controllers.size(); }

private:
    std::filesystem::path _folder;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

}  // namespace tidepool::engine

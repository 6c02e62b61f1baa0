/*
 * Looks controllers up by name in a map and, on a miss, loads them from the folder.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

namespace tidepool::engine {

AnimatorControllerLibrary::AnimatorControllerLibrary(std::filesystem::path folder)
    : _folder(std::move(folder)) {}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) {
    std::string key(name);
    if (auto it = _controllers.find(key); it != _controllers.end()) return it->second;
    // Loading comes before the insert, so an exception leaves the map unchanged and the next Get
    // tries again.
    auto controller = AnimatorController::Load(_folder / (key + ".json"));
    _controllers.emplace(std::move(key), controller);
    return controller;
}

void AnimatorControllerLibrary::Add(std::string name, std::shared_ptr<const AnimatorController> controller) {
    _controllers[std::move(name)] = std::move(controller);
}

}  // namespace tidepool::engine

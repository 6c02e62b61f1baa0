/*
 * Creates a named child object under the parent, in the parent's scene, and returns the runner
 * attached to it.
 */
#include "services/RoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tidepool::services {

RoutineRunner& RoutineRunner::Create(engine::GameObject& parent, std::string name) {
    engine::GameObject& host = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    return host.AddComponent<RoutineRunner>();
}

}  // namespace tidepool::services

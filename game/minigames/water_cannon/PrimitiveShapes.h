#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/render/MeshRenderer.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::water_cannon {

// The two building blocks of the cannon and of the scenes it stands in: an empty object placed under a
// parent, and one that shows a coloured primitive mesh.
engine::GameObject& Node(engine::Scene& scene, engine::Transform& parent, std::string name,
                         engine::Vector3 localPosition, engine::Vector3 localEuler = engine::Vector3{0});
engine::GameObject& Shape(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                          engine::Vector3 localScale, engine::Color color,
                          engine::Vector3 localEuler = engine::Vector3{0});

}  // namespace tidepool::minigames::water_cannon

#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/render/MeshRenderer.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::meta {

// The primitive shapes the reward objects are drawn with (bubbles, keys, chests).

// A child of parent drawing one primitive.
engine::GameObject& Shape(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                          engine::Vector3 localScale, engine::Color color,
                          engine::Vector3 localEuler = engine::Vector3{0});

// A key about size tall, upright in the XY plane (seen by a camera looking down +Z): a ring, a shaft and two
// teeth. Returns its root.
engine::GameObject& BuildKeyShape(engine::Scene& scene, engine::Transform& parent, std::string name,
                                  float size, engine::Color color);

}  // namespace tidepool::meta

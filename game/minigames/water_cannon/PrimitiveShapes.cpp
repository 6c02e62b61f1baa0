/*
 * Creates child objects placed in their parent's local space. Shape builds on Node, then adds the
 * scale and a coloured mesh renderer, so placement is handled in one spot.
 */
#include "game/minigames/water_cannon/PrimitiveShapes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tidepool::minigames::water_cannon {

// Sets position and rotation but no scale. The reference returned is to an object created in the
// scene, so callers hang further children and components on it.
engine::GameObject& Node(engine::Scene& scene, engine::Transform& parent, std::string name,
                         engine::Vector3 localPosition, engine::Vector3 localEuler) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalEulerAngles(localEuler);
    return go;
}

engine::GameObject& Shape(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                          engine::Vector3 localScale, engine::Color color, engine::Vector3 localEuler) {
    engine::GameObject& go = Node(scene, parent, std::move(name), localPosition, localEuler);
    go.transform().SetLocalScale(localScale);
    go.AddComponent<engine::MeshRenderer>(mesh).SetColor(color);
    return go;
}

}  // namespace tidepool::minigames::water_cannon

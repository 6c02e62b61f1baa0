/*
 * Makes small object trees out of coloured primitives. Shape creates a single child with a mesh
 * renderer, and BuildKeyShape calls it for the parts of a key under an otherwise empty root, so
 * moving, turning or hiding that root carries the whole key. Part positions and scales are
 * multiples of size, which keeps the proportions the same for a small or a large key.
 */
#include "game/meta/RewardShapes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tidepool::meta {

engine::GameObject& Shape(engine::Scene& scene, engine::Transform& parent, std::string name,
                          engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                          engine::Vector3 localScale, engine::Color color, engine::Vector3 localEuler) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalEulerAngles(localEuler);
    go.transform().SetLocalScale(localScale);
    go.AddComponent<engine::MeshRenderer>(mesh).SetColor(color);
    return go;
}

engine::GameObject& BuildKeyShape(engine::Scene& scene, engine::Transform& parent, std::string name,
                                  float size, engine::Color color) {
    using engine::PrimitiveMesh;
    engine::GameObject& key = scene.CreateGameObject(std::move(name), &parent);
    engine::Transform& t = key.transform();
    // Only the colour channels drop to 70%; alpha is kept, so the hole is as opaque as the ring.
    const engine::Color dark{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
    // The ring faces the camera: a flat cylinder turned about X, with a darker hole drawn in front of it.
    Shape(scene, t, "Ring", PrimitiveMesh::Cylinder, {0, 0.3f * size, 0},
          {0.42f * size, 0.04f * size, 0.42f * size}, color, {90, 0, 0});
    // Negative Z is nearer to a camera looking down +Z, which keeps the hole from being buried in
    // the ring.
    Shape(scene, t, "Hole", PrimitiveMesh::Cylinder, {0, 0.3f * size, -0.05f * size},
          {0.18f * size, 0.02f * size, 0.18f * size}, dark, {90, 0, 0});
    // With primitives one unit across, the shaft spans -0.46 to 0.16 of size and the ring 0.09 to
    // 0.51, so they overlap and the key stands 0.97 of size tall.
    Shape(scene, t, "Shaft", PrimitiveMesh::Cube, {0, -0.15f * size, 0},
          {0.11f * size, 0.62f * size, 0.06f * size}, color);
    Shape(scene, t, "Tooth", PrimitiveMesh::Cube, {0.1f * size, -0.38f * size, 0},
          {0.16f * size, 0.08f * size, 0.06f * size}, color);
    Shape(scene, t, "Tooth", PrimitiveMesh::Cube, {0.08f * size, -0.24f * size, 0},
          {0.12f * size, 0.07f * size, 0.06f * size}, color);
    return key;
}

}  // namespace tidepool::meta

/*
 * Turns one JSON object of a layout into a SceneryProp, reading the required members by name and
 * the optional ones with a fallback.
 */
#include "game/minigames/scenery/SceneryProp.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/assets/JsonField.h"

namespace tidepool::minigames::scenery {
namespace {

// Names are compared exactly, so "cube" in lower case is rejected. The function has no return
// after Fail because Fail throws.
engine::PrimitiveMesh ParseMesh(const engine::JsonField& field) {
    static constexpr std::array<std::pair<std::string_view, engine::PrimitiveMesh>, 6> kMeshes{{
        {"Cube", engine::PrimitiveMesh::Cube},
        {"Sphere", engine::PrimitiveMesh::Sphere},
        {"Cylinder", engine::PrimitiveMesh::Cylinder},
        {"Capsule", engine::PrimitiveMesh::Capsule},
        {"Plane", engine::PrimitiveMesh::Plane},
        {"Quad", engine::PrimitiveMesh::Quad},
    }};
    const std::string name = field.AsString();
    for (const auto& [meshName, mesh] : kMeshes)
        if (meshName == name) return mesh;
    field.Fail("unknown mesh '" + name + "' (Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
}

}  // namespace

SceneryProp SceneryProp::FromJson(const engine::JsonField& field) {
    SceneryProp prop;
    prop.name = field["name"].AsString();
    prop.mesh = ParseMesh(field["mesh"]);
    prop.position = field["position"].AsVector3();
    // The fallback is the value the new prop already holds, so the defaults (no rotation, scale 1)
    // are written only in the struct.
    prop.eulerAngles = field.GetVector3("eulerAngles", prop.eulerAngles);
    prop.scale = field.GetVector3("scale", prop.scale);
    prop.color = field["color"].AsColor();
    return prop;
}

}  // namespace tidepool::minigames::scenery

#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/render/MeshRenderer.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::scenery {

// One primitive of a mini-game's scenery (the sand, the sea or pool, a parasol), as the layouts author it:
// {"name", "mesh": "Cube" | "Sphere" | "Cylinder" | "Capsule" | "Plane" | "Quad", "position", "color",
// optionally "eulerAngles" and "scale"}. Shared by the mini-games whose beach is a list of such props.
struct SceneryProp {
    std::string name;
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Cube;
    engine::Vector3 position{0};
    engine::Vector3 eulerAngles{0};
    engine::Vector3 scale{1};
    engine::Color color = engine::Color::White();

    // Throws engine::AssetError naming the file and the field for a missing member or an unknown mesh.
    static SceneryProp FromJson(const engine::JsonField& field);
};

}  // namespace tidepool::minigames::scenery

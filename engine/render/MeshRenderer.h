#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// The engine's built-in meshes, at their unit sizes: a 1 m cube; a sphere 1 m across; a cylinder and a
// capsule 1 m across and 2 m tall along Y; a 10 m by 10 m plane in XZ facing +Y; a 1 m quad in XY facing -Z.
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

// The surface of a drawn object. A renderer keeps its own copy: assigning a material to one renderer never
// changes another.
struct Material {
    std::string name;
    Color color = Color::White();
    friend bool operator==(const Material&, const Material&) = default;
};

// Draws one primitive mesh with one material at its object's transform.
class MeshRenderer final : public Behaviour {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveMesh mesh) : _mesh(mesh) {}

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }
    const Material& GetMaterial() const { return _material; }
    void SetMaterial(const Material& material) { _material = material; }
    Color GetColor() const { return _material.color; }
    void SetColor(Color color) { _material.color = color; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // The mesh's box in its own space.
    static Bounds LocalBounds(PrimitiveMesh mesh);
    // The world-space box around the mesh as the transform places it (rotation and scale included).
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveMesh _mesh = PrimitiveMesh::Cube;
    Material _material;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

}  // namespace tidepool::engine

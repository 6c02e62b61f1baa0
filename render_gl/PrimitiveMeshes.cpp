/*
 * Packs the six built-in meshes end to end into one vertex and one index buffer at construction,
 * and notes which run of indices belongs to each. Nothing is uploaded after that: Bind selects the
 * shared vertex array and Draw picks a run out of it. Construction, drawing and destruction need a
 * current OpenGL context.
 */
#include "render_gl/PrimitiveMeshes.h"

#include <cstddef>
#include <vector>

#include "render_gl/PrimitiveGeometry.h"

namespace tidepool::render_gl {

PrimitiveMeshes::PrimitiveMeshes() {
    using engine::PrimitiveMesh;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (const PrimitiveMesh mesh : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                     PrimitiveMesh::Capsule, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        const PrimitiveGeometry geometry = PrimitiveGeometry::Build(mesh);
        const auto base = static_cast<uint32_t>(vertices.size());
        // Taken before this mesh's indices are appended, so the current size is its first index.
        // The enum value is the slot and has to stay below 6.
        _ranges[static_cast<size_t>(mesh)] = {indices.size(), geometry.indices.size()};
        vertices.insert(vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
        // Each mesh numbers its vertices from 0: with 24 vertices already stored, its index 2
        // becomes 26.
        for (const uint32_t index : geometry.indices) indices.push_back(base + index);
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so _vao must be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
}

PrimitiveMeshes::~PrimitiveMeshes() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vao);
}

void PrimitiveMeshes::Draw(engine::PrimitiveMesh mesh) const {
    const Range& range = _ranges[static_cast<size_t>(mesh)];
    // The last argument is a byte offset: a first index of 36 gives 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)));
}

}  // namespace tidepool::render_gl

#pragma once

#include <array>

#include "engine/render/MeshRenderer.h"
#include "render_gl/GlHeaders.h"

namespace tidepool::render_gl {

// Every built-in mesh, generated once into one vertex and one index buffer behind one vertex array, so
// drawing a scene binds a single vertex array.
class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    void Bind() const { glBindVertexArray(_vao); }
    // With the vertex array bound.
    void Draw(engine::PrimitiveMesh mesh) const;

private:
    struct Range {
        size_t firstIndex = 0;
        size_t count = 0;
    };

    GLuint _vao = 0, _vertexBuffer = 0, _indexBuffer = 0;
    std::array<Range, 6> _ranges;
};

}  // namespace tidepool::render_gl

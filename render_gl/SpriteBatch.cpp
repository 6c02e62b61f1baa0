/*
 * Add turns each quad into four vertices in CPU memory and records which texture it needs; Flush
 * uploads the lot, issues one indexed draw per run of equal textures and empties the batch. Both
 * rely on the vertex array built in the constructor, which remembers the attribute layout and the
 * index buffer. Construction, Flush and destruction call OpenGL and so need the context to be
 * current, while Add touches only the two vectors.
 */
#include "render_gl/SpriteBatch.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/math/Mathf.h"
#include "render_gl/Shaders.h"

namespace tidepool::render_gl {
namespace {

uint8_t ToByte(float value) {
    // Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives
    // 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
    return static_cast<uint8_t>(engine::Mathf::Clamp01(value) * 255.f + 0.5f);
}

// An attribute of Vertex at its byte offset.
const void* At(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

SpriteBatch::SpriteBatch()
    : _program("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment),
      _viewProjection(_program.Uniform("uViewProjection")) {
    _program.Use();
    // A sampler uniform belongs to the program and keeps its value, so setting it once is enough.
    // The program must be in use for this call, and unit 0 must match the unit Flush activates.
    glUniform1i(_program.Uniform("uTexture"), 0);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array stores this binding, so Flush gets the index buffer back by binding the
    // array alone. The GL_ARRAY_BUFFER binding is not stored; each glVertexAttribPointer call
    // captures it instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, At(offsetof(Vertex, params)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(Vertex, shape)));
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vao);
}

void SpriteBatch::Add(GLuint texture, Kind kind, const Corner (&corners)[4], engine::Color color,
                      RadialFill radial, SpriteShape shape) {
    const size_t quad = _vertices.size() / 4;
    // Comparing with the last run alone preserves the drawing order: textures A, A, B, A make
    // three runs, not two.
    if (_runs.empty() || _runs.back().texture != texture) _runs.push_back({texture, quad, 0});
    ++_runs.back().quads;
    const engine::Vector4 params{static_cast<float>(kind), radial.amount, static_cast<float>(radial.origin),
                                 radial.clockwise ? 1.f : 0.f};
    const engine::Vector3 shapeData{static_cast<float>(shape.sprite), shape.size.x, shape.size.y};
    for (const Corner& corner : corners)
        _vertices.push_back({corner.position,
                             corner.uv,
                             {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)},
                             corner.local,
                             params,
                             shapeData});
}

void SpriteBatch::Flush(const engine::Matrix4x4& viewProjection) {
    if (_vertices.empty()) return;
    glBindVertexArray(_vao);
    const size_t quads = _vertices.size() / 4;
    // The vertex array has to be bound by now, because the index upload goes to its element
    // buffer. Growing from 100 to 101 quads builds indices for 200.
    if (quads > _indexQuads) {
        // Quads share one index pattern; grow it in steps so a growing scene reallocates rarely.
        _indexQuads = std::max<size_t>(quads, _indexQuads * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_indexQuads * 6);
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and 4,
        // 6, 7.
        for (uint32_t q = 0; q < _indexQuads; ++q)
            for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _vertexCapacity) _vertexCapacity = std::max(bytes, _vertexCapacity * 2);
    // Orphaning the store lets the driver hand out fresh memory instead of waiting for earlier draws from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());

    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : _runs) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // With an index buffer bound the last argument is a byte offset: a run starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                       At(run.firstQuad * 6 * sizeof(uint32_t)));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    _vertices.clear();
    _runs.clear();
}

}  // namespace tidepool::render_gl

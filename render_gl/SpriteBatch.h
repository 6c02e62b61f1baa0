#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "render_gl/GlHeaders.h"
#include "render_gl/ProceduralSprite.h"
#include "render_gl/ShaderProgram.h"

namespace tidepool::render_gl {

// A radial cut of a quad (an image's Radial360 fill); the default cuts nothing.
struct RadialFill {
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
};

// A procedural sprite and the size of the full rect it is drawn in (rect units), for Kind::Shape quads.
struct SpriteShape {
    ProceduralSprite sprite = ProceduralSprite::Plain;
    engine::Vector2 size{0};
};

// Collects textured, tinted quads (UI graphics, glyphs, particles) and draws them in the order given, one
// draw call per run of quads sharing a texture. The vertex and index buffers only grow, so a steady frame
// allocates nothing.
class SpriteBatch {
public:
    enum class Kind { Texture = 0, Glyph = 1, Particle = 2, Shape = 3 };
    // One corner of a quad: where it is, what texel it shows and where it sits in its quad's full rect
    // (0..1, for radial fills and round particles).
    struct Corner {
        engine::Vector3 position;
        engine::Vector2 uv;
        engine::Vector2 local;
    };
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Corners in order bottom left, top left, top right, bottom right (any winding draws: no culling).
    void Add(GLuint texture, Kind kind, const Corner (&corners)[4], engine::Color color,
             RadialFill radial = {}, SpriteShape shape = {});
    bool Empty() const { return _vertices.empty(); }
    // Draws everything added since the last flush with this view and clears the batch. Blending must be set
    // up by the caller.
    void Flush(const engine::Matrix4x4& viewProjection);
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    struct Vertex {
        engine::Vector3 position;
        engine::Vector2 uv;
        uint8_t color[4];
        engine::Vector2 local;
        engine::Vector4 params;
        engine::Vector3 shape;  // sprite id, full rect width and height
    };
    struct Run {
        GLuint texture;
        size_t firstQuad;
        size_t quads;
    };

    ShaderProgram _program;
    GLint _viewProjection;
    GLuint _vao = 0, _vertexBuffer = 0, _indexBuffer = 0;
    size_t _vertexCapacity = 0, _indexQuads = 0;
    std::vector<Vertex> _vertices;
    std::vector<Run> _runs;
    int _drawCalls = 0;
};

}  // namespace tidepool::render_gl

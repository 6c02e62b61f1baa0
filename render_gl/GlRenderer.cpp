/*
 * Draws a world's cameras and then its UI through OpenGL. RenderFrame clears the screen and hands
 * over to the base Renderer, whose calls to DrawCamera bind a target, set the viewport and run
 * Clear, DrawMeshes and DrawSprites in that order, since sprites are tested against the depth the
 * meshes wrote. The passes share GL state, so each sets what it relies on. The sprite batch, text
 * layout and statistics are shared across the frame, and the read-back methods use the screen size
 * stored by the last BindScreen.
 */
#include "render_gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "render_gl/Font.h"
#include "render_gl/GlError.h"
#include "render_gl/GlHeaders.h"
#include "render_gl/PngWriter.h"
#include "render_gl/PrimitiveMeshes.h"
#include "render_gl/RenderTargets.h"
#include "render_gl/ShaderProgram.h"
#include "render_gl/Shaders.h"
#include "render_gl/SpriteBatch.h"
#include "render_gl/TextLayout.h"
#include "render_gl/UiDrawer.h"

namespace tidepool::render_gl {
namespace {

using engine::Camera;
using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

// A 3D text's em size in world units is its font size (the font's own size when 0) times its character size,
// at ten font pixels to the world unit.
constexpr float kTextMeshDefaultFontSize = 16;
constexpr float kTextMeshPixelsPerUnit = 10;

// The six planes of a view-projection matrix (OpenGL clip space), to skip meshes no camera pixel can show.
class Frustum {
public:
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z, so adding a row to
    // the w row, or subtracting it, gives a plane that is positive inside. glm indexes by column
    // first, so a row is gathered across the four columns. The planes are not normalised because
    // only the sign of the test matters.
    explicit Frustum(const Matrix4x4& m) {
        const Vector4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]};
        const Vector4 row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
        _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    }
    // Tests the box corner farthest along each plane's normal; if even that is behind, the box is
    // out. With normal (1, 0, 0) and w = 5, a box centred at x = -7 with extent 1 gives -7 + 1 + 5
    // = -1 and is skipped. A box near a frustum corner can pass though it is not visible, which
    // costs a draw but loses no picture.
    bool Overlaps(const engine::Bounds& box) const {
        for (const Vector4& plane : _planes) {
            const Vector3 normal{plane};
            if (glm::dot(normal, box.center) + glm::dot(glm::abs(normal), box.extents) + plane.w < 0)
                return false;
        }
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};

void SetColor(GLint location, Color color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

// Drops alpha. The scale carries a light's intensity, so components may exceed 1.
void SetRgb(GLint location, Color color, float scale = 1) {
    glUniform3f(location, color.r * scale, color.g * scale, color.b * scale);
}

// Leaves the new texture bound; the caller owns the name and must delete it.
GLuint MakeTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL expects rows padded to 4 bytes by default, while these are tightly packed, which matters
    // for one-byte texels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter wants mipmaps. With only level 0 uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

TextLayout::Align ToAlign(engine::TextMesh::Alignment alignment) {
    switch (alignment) {
        case engine::TextMesh::Alignment::Left:
            return TextLayout::Align::Left;
        case engine::TextMesh::Alignment::Center:
            return TextLayout::Align::Center;
        case engine::TextMesh::Alignment::Right:
            break;
    }
    return TextLayout::Align::Right;
}

// Where a text block's top left goes so that its anchor point lands on the origin: column and row of the
// anchor in a 3 x 3 grid (0 left/upper .. 2 right/lower).
engine::Vector2 AnchorOffset(int column, int row, float width, float height) {
    // Quads extend right and down from the top left, so a centred anchor (column 1, row 1) on a 4
    // x 2 block moves it by (-2, 1).
    return {-width * 0.5f * static_cast<float>(column), height * 0.5f * static_cast<float>(row)};
}

}  // namespace

std::string GlRenderer::DefaultFontPath() {
    return TIDEPOOL_DEFAULT_FONT;
}

GlRenderer::GlRenderer(Options options) : _options(std::move(options)) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 becomes 33 and 4.6 becomes 46. Both numbers start at 0, so a context that cannot
    // answer the query is refused as well. This comes before any GL object is made.
    if (major * 10 + minor < 33) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        throw GlError(std::string("the renderer needs OpenGL 3.3 core; the current context is ") +
                      (version ? version : "missing"));
    }
    _font = std::make_unique<Font>(_options.fontPath.empty() ? DefaultFontPath() : _options.fontPath);
    _meshProgram = std::make_unique<ShaderProgram>("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    _skyProgram = std::make_unique<ShaderProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    const ShaderProgram& mesh = *_meshProgram;
    // Filled by position: the order must match the fields of MeshUniforms. They are all ints, so a
    // swapped pair would still compile.
    _meshUniforms = {
        mesh.Uniform("uModel"),      mesh.Uniform("uViewProjection"), mesh.Uniform("uNormalMatrix"),
        mesh.Uniform("uColor"),      mesh.Uniform("uSunDirection"),   mesh.Uniform("uSunColor"),
        mesh.Uniform("uAmbientSky"), mesh.Uniform("uAmbientEquator"), mesh.Uniform("uAmbientGround")};
    const ShaderProgram& sky = *_skyProgram;
    _skyUniforms = {sky.Uniform("uClipToWorld"), sky.Uniform("uTop"), sky.Uniform("uHorizon"),
                    sky.Uniform("uBottom")};
    _meshes = std::make_unique<PrimitiveMeshes>();
    _sprites = std::make_unique<SpriteBatch>();
    _targets = std::make_unique<RenderTargets>();
    _layout = std::make_unique<TextLayout>();
    const uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, white);
    // One channel per texel, matching the font's one-byte distance field.
    _fontTexture =
        MakeTexture(GL_R8, _font->AtlasWidth(), _font->AtlasHeight(), GL_RED, _font->Atlas().data());
    glGenVertexArrays(1, &_emptyVao);
    // Comes last because it is handed the batch, font, layout, targets and both textures, which
    // must exist by then.
    _ui = std::make_unique<UiDrawer>(
        UiDrawer::Resources{*_sprites, *_font, *_layout, *_targets, _whiteTexture, _fontTexture});
}

// The context must still be current. These names go first; the members are then destroyed in
// reverse order of declaration, so _ui goes before the objects it was given.
GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteTextures(1, &_fontTexture);
    glDeleteTextures(1, &_whiteTexture);
}

void GlRenderer::BindScreen(engine::World& world) {
    const engine::ScreenInfo& screen = world.Screen();
    // Clamped to 1 so that a zero-sized screen still gives a valid target. This also means that a
    // width of 0 can only be the initial value, which SaveScreenshotPng relies on.
    _screenWidth = std::max(screen.width, 1);
    _screenHeight = std::max(screen.height, 1);
    if (_options.screen == ScreenTarget::Offscreen)
        glBindFramebuffer(GL_FRAMEBUFFER, _targets->Screen(_screenWidth, _screenHeight).framebuffer);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::RenderFrame(engine::World& world) {
    // Counts build up in _stats and are published at the end, so LastFrameStats shows a whole
    // frame, not one in progress.
    _stats = {};
    _sprites->ResetDrawCalls();
    _targets->Sweep();
    BindScreen(world);
    glViewport(0, 0, _screenWidth, _screenHeight);
    // glClear obeys the scissor and the write masks, so leftovers from earlier drawing would leave
    // parts of the screen uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Renderer::RenderFrame(world);
    // The last camera may have left a render texture bound, and the UI belongs on the screen.
    BindScreen(world);
    _ui->Draw(world, _screenWidth, _screenHeight);
    // The batch counts its own draws from its reset above, so they are added once here rather than
    // in DrawSprites.
    _stats.drawCalls += _sprites->DrawCalls();
    _lastStats = _stats;
}

void GlRenderer::DrawCamera(Camera& camera) {
    engine::World& world = camera.world();
    if (const std::shared_ptr<engine::RenderTexture>& texture = camera.TargetTexture())
        glBindFramebuffer(GL_FRAMEBUFFER, _targets->For(*texture).framebuffer);
    else
        BindScreen(world);
    const engine::Rect pixels = camera.PixelRect();
    const int x = static_cast<int>(std::lround(pixels.x)), y = static_cast<int>(std::lround(pixels.y));
    // Rounds both edges and subtracts, so neighbouring rects meet exactly. On a 101-pixel screen
    // split at 50.5, the halves are 51 and 50 wide; rounding the widths themselves would give 51
    // twice and overlap.
    const int width = static_cast<int>(std::lround(pixels.x + pixels.width)) - x;
    const int height = static_cast<int>(std::lround(pixels.y + pixels.height)) - y;
    // An empty rect draws nothing and is not counted as a camera.
    if (width <= 0 || height <= 0) return;
    ++_stats.cameras;
    glViewport(x, y, width, height);
    // glClear ignores the viewport, so the scissor is what keeps this camera's clear inside its
    // own rect.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    Clear(camera, viewProjection, world);
    DrawMeshes(camera, viewProjection, world);
    DrawSprites(camera, viewProjection, world);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Clear(Camera& camera, const Matrix4x4& viewProjection, engine::World& world) {
    // With depth writes off, glClear would leave the depth buffer as it was.
    glDepthMask(GL_TRUE);
    glClearDepth(1);
    const std::shared_ptr<engine::SkyMaterial>& sky =
        world.System<engine::RenderSystem>().Settings().Skybox();
    switch (camera.ClearFlags()) {
        case engine::CameraClearFlags::Skybox:
            // Colour is not cleared here because the sky is drawn over it. With the depth test
            // disabled GL writes no depth either, so the cleared value stays and meshes land in
            // front.
            if (sky) {
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                _skyProgram->Use();
                // The inverse takes clip-space positions back to the world.
                glUniformMatrix4fv(_skyUniforms.clipToWorld, 1, GL_FALSE,
                                   glm::value_ptr(glm::inverse(viewProjection)));
                SetColor(_skyUniforms.top, sky->topColor);
                SetColor(_skyUniforms.horizon, sky->horizonColor);
                SetColor(_skyUniforms.bottom, sky->bottomColor);
                glBindVertexArray(_emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++_stats.drawCalls;
                // Falling on into the next case would wipe the sky with the background colour.
                return;
            }
            [[fallthrough]];  // no sky material: the background colour shows, as on the engine
        case engine::CameraClearFlags::SolidColor: {
            const Color background = camera.BackgroundColor();
            glClearColor(background.r, background.g, background.b, background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        }
        // Colour is kept, so this camera draws on top of what earlier ones left.
        case engine::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        // Depth is kept too, so earlier geometry in the same target can still hide this camera's
        // meshes.
        case engine::CameraClearFlags::Nothing:
            return;
    }
}

// Sets only what differs per mesh. The program, camera and light uniforms and bound meshes must
// already be in place from DrawMeshes.
void GlRenderer::DrawMesh(const engine::MeshRenderer& renderer) {
    const Matrix4x4& model = renderer.transform().LocalToWorldMatrix();
    // A mirroring transform turns the winding over; the front is then counter-clockwise.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    glUniformMatrix4fv(_meshUniforms.model, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
    // whose dot product is still 0.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(_meshUniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    SetColor(_meshUniforms.color, renderer.GetColor());
    _meshes->Draw(renderer.Mesh());
    ++_stats.drawCalls;
    ++_stats.meshesDrawn;
}

void GlRenderer::DrawMeshes(Camera& camera, const Matrix4x4& viewProjection, engine::World& world) {
    engine::RenderSystem& system = world.System<engine::RenderSystem>();
    // Set anew for each camera, because the sky turns the depth test off and a previous camera's
    // sprites leave blending on and culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    _meshProgram->Use();
    glUniformMatrix4fv(_meshUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    if (const engine::Light* sun = system.Sun()) {
        const Vector3 direction = glm::normalize(sun->Direction());
        glUniform3f(_meshUniforms.sunDirection, direction.x, direction.y, direction.z);
        SetRgb(_meshUniforms.sunColor, sun->GetColor(), sun->Intensity());
    } else {
        // Without a sun its colour is black, so the direction adds no light but is still a unit
        // vector.
        glUniform3f(_meshUniforms.sunDirection, 0, -1, 0);
        glUniform3f(_meshUniforms.sunColor, 0, 0, 0);
    }
    const engine::AmbientLight ambient = system.Settings().Ambient();
    SetRgb(_meshUniforms.ambientSky, ambient.sky);
    SetRgb(_meshUniforms.ambientEquator, ambient.equator);
    SetRgb(_meshUniforms.ambientGround, ambient.ground);
    _meshes->Bind();

    const Frustum frustum(viewProjection);
    const Vector3 eye = camera.transform().Position();
    // A member so that its memory is reused; emptied per camera because the distances depend on
    // the eye.
    _transparent.clear();
    for (const engine::MeshRenderer* renderer : system.MeshRenderers()) {
        // Meshes this camera does not see are left out of the culled count, which covers the
        // frustum test alone.
        if (!camera.Sees(renderer->gameObject())) continue;
        const engine::Bounds bounds = renderer->WorldBounds();
        if (!frustum.Overlaps(bounds)) {
            ++_stats.meshesCulled;
            continue;
        }
        // Opaque meshes draw at once in list order, as depth testing sorts them out. Those with
        // alpha below 1 wait for the full list, since blending depends on order. Distance is taken
        // to the centre of the bounds.
        if (renderer->GetColor().a < 1.f)
            _transparent.push_back({glm::distance(eye, bounds.center), renderer});
        else
            DrawMesh(*renderer);
    }
    if (_transparent.empty()) return;
    // See-through meshes after the opaque ones, far to near, testing depth without writing it.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target collects coverage: 0.5 drawn over 0 stores 0.5,
    // where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Transparent& item : _transparent) DrawMesh(*item.renderer);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSprites(Camera& camera, const Matrix4x4& viewProjection, engine::World& world) {
    engine::RenderSystem& system = world.System<engine::RenderSystem>();
    using Corner = SpriteBatch::Corner;
    for (const engine::TextMesh* text : system.TextMeshes()) {
        if (!camera.Sees(text->gameObject()) || text->Text().empty()) continue;
        const float fontSize =
            text->FontSize() > 0 ? static_cast<float>(text->FontSize()) : kTextMeshDefaultFontSize;
        TextLayout::Options options;
        // A font size of 0 with character size 1 gives 16 * 1 / 10 = 1.6 world units to the em.
        options.size = fontSize * text->CharacterSize() / kTextMeshPixelsPerUnit;
        options.align = ToAlign(text->GetAlignment());
        options.lineSpacing = text->LineSpacing();
        // One layout object serves all the texts, so its block size and quads must be used before
        // the next call replaces them.
        _layout->Layout(*_font, text->Text(), options);
        // The anchor value counts across and then down: 5 gives column 2, row 1, the middle right.
        const int anchor = static_cast<int>(text->GetAnchor());
        const engine::Vector2 offset =
            AnchorOffset(anchor % 3, anchor / 3, _layout->BlockWidth(), _layout->BlockHeight());
        const Matrix4x4& model = text->transform().LocalToWorldMatrix();
        // The anchor shift is applied in the text's own space, before the model matrix, so
        // rotation and scale act around the anchor.
        const auto place = [&](float qx, float qy) {
            return Vector3(model * Vector4(qx + offset.x, qy + offset.y, 0, 1));
        };
        for (const TextLayout::Quad& q : _layout->Quads()) {
            const Corner corners[4] = {{place(q.x0, q.y0), {q.u0, q.v0}, {0, 0}},
                                       {place(q.x0, q.y1), {q.u0, q.v1}, {0, 1}},
                                       {place(q.x1, q.y1), {q.u1, q.v1}, {1, 1}},
                                       {place(q.x1, q.y0), {q.u1, q.v0}, {1, 0}}};
            _sprites->Add(_fontTexture, SpriteBatch::Kind::Glyph, corners, text->GetColor());
        }
    }
    // Particle quads are spanned by the camera's own right and up axes, so they face it whichever
    // way it turns.
    const engine::Quaternion rotation = camera.transform().Rotation();
    const Vector3 right = rotation * engine::Vec3::right, up = rotation * engine::Vec3::up;
    for (const engine::ParticleSystem* particles : system.ParticleSystems()) {
        if (!camera.Sees(particles->gameObject())) continue;
        for (const engine::ParticleSystem::Particle& particle : particles->Particles()) {
            const Vector3 centre = particles->WorldPosition(particle);
            // Half the size to each side of the centre, so the quad is particle.size across.
            const Vector3 r = right * (particle.size * 0.5f), u = up * (particle.size * 0.5f);
            const Corner corners[4] = {{centre - r - u, {0, 0}, {0, 0}},
                                       {centre - r + u, {0, 1}, {0, 1}},
                                       {centre + r + u, {1, 1}, {1, 1}},
                                       {centre + r - u, {1, 0}, {1, 0}}};
            _sprites->Add(_whiteTexture, SpriteBatch::Kind::Particle, corners, particle.color);
        }
    }
    // With nothing queued, the GL state is left untouched.
    if (_sprites->Empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Meshes in front still hide texts and particles, but these write no depth, so a quad's
    // see-through parts do not cut holes in others behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // 3D text reads from both sides
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Must happen before the next camera, because the queued corners are in world space and this
    // matrix belongs to this camera.
    _sprites->Flush(viewProjection);
    glDepthMask(GL_TRUE);
}

void GlRenderer::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = _screenWidth;
    height = _screenHeight;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (_options.screen == ScreenTarget::Offscreen) {
        // Uses the stored size, so the picture read is the one last drawn even if the world's
        // screen has changed since.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _targets->Screen(width, height).framebuffer);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The finished frame is in the back buffer until the swap.
        glReadBuffer(GL_BACK);
    }
    // Rows without padding, to fit the buffer of exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GlRenderer::SaveScreenshotPng(const std::string& path, std::string& error) {
    // The width stays 0 until the first BindScreen.
    if (_screenWidth <= 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ReadScreen(rgba, width, height);
    return WritePng(path, width, height, rgba.data(), error);
}

bool GlRenderer::ReadPixels(engine::RenderTexture& texture) {
    const RenderTargets::Target* target = _targets->Find(texture);
    // Returning before Pixels() is touched is what leaves the caller's old data alone on failure.
    if (!target || !target->hasColor) return false;
    std::vector<uint8_t>& pixels = texture.Pixels();
    // Sized from the target actually drawn into, so the buffer matches what glReadPixels writes.
    pixels.resize(static_cast<size_t>(target->width) * static_cast<size_t>(target->height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return true;
}

void GlRenderer::Finish() {
    // Blocks the calling thread until the GPU is done, so calling it every frame would cost the
    // overlap between the two.
    glFinish();
}

}  // namespace tidepool::render_gl

/*
 * Draw sorts the canvases, lets DrawCanvas turn each visible graphic into quads in the shared
 * sprite batch, and flushes once at the end, so neighbouring quads can share a draw call even
 * across canvases. Positions are computed in screen pixels and mapped to clip space by the matrix
 * given to that flush. The GL state is set just before the flush, because nothing is drawn until
 * then. Text goes through the shared TextLayout, whose quads must be copied into the batch before
 * the next text is laid out.
 */
#include "render_gl/UiDrawer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "render_gl/Font.h"
#include "render_gl/ProceduralSprite.h"
#include "render_gl/RenderTargets.h"
#include "render_gl/SpriteBatch.h"
#include "render_gl/TextLayout.h"

namespace tidepool::render_gl {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// The engine's default colour block: how much a control's state darkens (and, disabled, fades) its graphic.
Color StateTint(engine::Selectable::State state) {
    switch (state) {
        case engine::Selectable::State::Normal:
            break;
        case engine::Selectable::State::Highlighted:
            return {0.961f, 0.961f, 0.961f, 1.f};
        case engine::Selectable::State::Pressed:
            return {0.784f, 0.784f, 0.784f, 1.f};
        case engine::Selectable::State::Disabled:
            return {0.784f, 0.784f, 0.784f, 0.502f};
    }
    return Color::White();
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Local rect coordinates to screen pixels through the object's transform, as RectTransform::WorldCorners
// does.
class Placement {
public:
    Placement(const engine::Matrix4x4& matrix, Rect full) : _m(matrix), _full(full) {}

    // The w of 1 applies the transform's translation; the resulting z is dropped. `local` is
    // measured against the full rect even when only part of it is drawn, so a radial cut keeps its
    // centre. An axis of zero size yields 0 instead of a division by zero.
    SpriteBatch::Corner At(float x, float y, Vector2 uv) const {
        const Vector3 position{_m * Vector4(x, y, 0, 1)};
        const Vector2 local{_full.width != 0 ? (x - _full.x) / _full.width : 0,
                            _full.height != 0 ? (y - _full.y) / _full.height : 0};
        return {{position.x, position.y, 0}, uv, local};
    }
    // A rect with uvs spanning `uv`, corners bottom left, top left, top right, bottom right.
    void Quad(Rect r, Rect uv, SpriteBatch::Corner (&out)[4]) const {
        out[0] = At(r.x, r.y, {uv.x, uv.y});
        out[1] = At(r.x, r.y + r.height, {uv.x, uv.y + uv.height});
        out[2] = At(r.x + r.width, r.y + r.height, {uv.x + uv.width, uv.y + uv.height});
        out[3] = At(r.x + r.width, r.y, {uv.x + uv.width, uv.y});
    }

private:
    const engine::Matrix4x4& _m;
    Rect _full;
};

// Expects 0, 1 or 2, which the caller gets from the anchor modulo 3.
TextLayout::Align ColumnAlign(int column) {
    return column == 0   ? TextLayout::Align::Left
           : column == 1 ? TextLayout::Align::Center
                         : TextLayout::Align::Right;
}

}  // namespace

void UiDrawer::Draw(engine::World& world, int screenWidth, int screenHeight) {
    const engine::RenderSystem* system = world.FindSystem<engine::RenderSystem>();
    // Leaves the GL state as it was when there is no canvas to draw.
    if (!system || system->Canvases().empty()) return;
    // Sorting works on a copy, so the render system's own list keeps its order.
    _sorted.assign(system->Canvases().begin(), system->Canvases().end());
    // A stable insertion sort: a handful of canvases, mostly in order already, and unlike std::stable_sort it
    // needs no scratch buffer every frame.
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j - 1]->SortingOrder() > _sorted[j]->SortingOrder(); --j)
            std::swap(_sorted[j - 1], _sorted[j]);
    for (const engine::Canvas* canvas : _sorted) DrawCanvas(*canvas);
    // Screen pixels (origin bottom left, as OpenGL's window coordinates) to clip space; depth plays no part.
    engine::Matrix4x4 screenToClip{0.f};
    // Scale and offset together map 0..width to -1..1: at a width of 1920, pixel 960 becomes 960 *
    // 2 / 1920 - 1 = 0. The first index picks a column, so element 3 below is the translation.
    screenToClip[0][0] = 2.f / static_cast<float>(screenWidth);
    screenToClip[1][1] = 2.f / static_cast<float>(screenHeight);
    screenToClip[3] = {-1.f, -1.f, 0.f, 1.f};
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // A mirrored transform reverses a quad's winding, and culling could then remove it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour uses ordinary alpha blending, but alpha has its own factors so that coverage adds up:
    // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _r.sprites.Flush(screenToClip);
}

void UiDrawer::DrawCanvas(const engine::Canvas& canvas) {
    canvas.VisitInDrawOrder([this](const engine::Canvas::Node& node) {
        const engine::Graphic* graphic = node.graphic;
        // These returns leave the callback for this node only. Testing the group alpha first skips
        // the component lookup and transform for faded-out nodes.
        if (!graphic || !node.rect || !graphic->IsActiveAndEnabled() || node.alpha <= 0) return;
        Color color = graphic->GetColor();
        // Only a control on the same game object tints the graphic, and only while it is active
        // and enabled.
        if (const auto* control = node.gameObject->GetComponent<engine::Selectable>();
            control && control->IsActiveAndEnabled())
            color = Multiply(color, StateTint(control->CurrentState()));
        // The graphic's own alpha, the state tint and the group alpha multiply: 0.5 * 0.502 * 0.5
        // is about 0.126 for a disabled control.
        color.a *= node.alpha;
        if (color.a <= 0) return;
        const Rect full = node.rect->LocalRect();
        const Placement place(node.gameObject->transform().LocalToWorldMatrix(), full);
        SpriteBatch::Corner corners[4];
        // Graphic types are final, so comparing type_info is exact and cheaper than a cast chain.
        const std::type_info& type = typeid(*graphic);
        if (type == typeid(engine::Image)) {
            const auto& image = static_cast<const engine::Image&>(*graphic);
            const Rect visible = image.VisibleLocalRect();
            if (visible.width <= 0 || visible.height <= 0) return;
            RadialFill radial;
            if (image.GetType() == engine::Image::Type::Filled &&
                image.GetFillMethod() == engine::Image::FillMethod::Radial360) {
                // An empty radial fill still has a full visible rect, so it needs its own test
                // here.
                if (image.FillAmount() <= 0) return;
                radial = {image.FillAmount(), image.FillOrigin(), image.FillClockwise()};
            }
            // The uvs cover the same fraction as the visible part, so a fill uncovers the picture
            // instead of squeezing it: the left 50 of a 200 wide rect gets uvs from 0 to 0.25.
            const Rect uv{(visible.x - full.x) / full.width, (visible.y - full.y) / full.height,
                          visible.width / full.width, visible.height / full.height};
            place.Quad(visible, uv, corners);
            // Plain and shaped sprites both use the white texture, so images in a row stay in one
            // run; the kind travels with the vertices.
            const ProceduralSprite sprite = ProceduralSpriteNamed(image.Sprite());
            _r.sprites.Add(
                _r.whiteTexture,
                sprite == ProceduralSprite::Plain ? SpriteBatch::Kind::Texture : SpriteBatch::Kind::Shape,
                corners, color, radial, {sprite, {full.width, full.height}});
        } else if (type == typeid(engine::RawImage)) {
            const engine::RenderTexture* texture = static_cast<const engine::RawImage&>(*graphic).Texture();
            // A texture nothing has drawn into yet has no picture to show.
            const RenderTargets::Target* target = texture ? _r.targets.Find(*texture) : nullptr;
            if (!target || full.width <= 0 || full.height <= 0) return;
            place.Quad(full, static_cast<const engine::RawImage&>(*graphic).UvRect(), corners);
            _r.sprites.Add(target->color, SpriteBatch::Kind::Texture, corners, color);
        } else if (type == typeid(engine::Text)) {
            const auto& text = static_cast<const engine::Text&>(*graphic);
            if (text.GetText().empty()) return;
            // The anchor counts through a grid of three columns, row by row: 7 is column 1
            // (centre) and row 2 (bottom).
            const int anchor = static_cast<int>(text.Alignment());
            TextLayout::Options options;
            options.size = static_cast<float>(text.FontSize());
            // A wrap width of 0 would turn wrapping off in TextLayout, so a rect without width
            // gets a tiny positive one and breaks at its spaces.
            options.wrapWidth = std::max(full.width, 1e-3f);
            options.align = ColumnAlign(anchor % 3);
            _r.layout.Layout(_r.font, text.GetText(), options);
            // Rows of the anchor grid: the block's top at the rect's top, centred, or its bottom at the
            // bottom.
            const int row = anchor / 3;
            // With y 0, height 100 and a block of 40, row 0 puts the top at 100, row 1 at 100 - 30
            // = 70 and row 2 at 100 - 60 = 40. A block taller than the rect makes the difference
            // negative: row 0 overflows below, row 1 equally at both ends, row 2 above.
            const float top = full.y + full.height -
                              (full.height - _r.layout.BlockHeight()) * 0.5f * static_cast<float>(row);
            for (const TextLayout::Quad& q : _r.layout.Quads()) {
                // Layout coordinates start at the block's top left with y going negative, so they
                // are added to the rect's left edge and `top`. The corner order matches
                // Placement::Quad.
                corners[0] = place.At(full.x + q.x0, top + q.y0, {q.u0, q.v0});
                corners[1] = place.At(full.x + q.x0, top + q.y1, {q.u0, q.v1});
                corners[2] = place.At(full.x + q.x1, top + q.y1, {q.u1, q.v1});
                corners[3] = place.At(full.x + q.x1, top + q.y0, {q.u1, q.v0});
                _r.sprites.Add(_r.fontTexture, SpriteBatch::Kind::Glyph, corners, color);
            }
        }
    });
}

}  // namespace tidepool::render_gl

/*
 * Computes a canvas's scale and rect from the screen and keeps its Transform in step. Space is the
 * hub: it takes ScaleFactor, renews the cached rect and stamp if the screen or scale changed, then
 * calls PlaceTransform, so Size and the draw-order walk get current values without a separate
 * update call. Enabling and disabling add and remove the canvas in the event and render systems.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

void Canvas::SetMatchWidthOrHeight(float match) {
    if (!std::isnan(match)) _match = Mathf::Clamp01(match);
}

float Canvas::ScaleFactor() const {
    const auto usable = [](float f) { return std::isfinite(f) && f > 0; };
    if (_scaleMode == ScaleMode::ConstantPixelSize)
        return usable(_constantScaleFactor) ? _constantScaleFactor : 1;
    const ScreenInfo& screen = world().Screen();
    if (screen.width <= 0 || screen.height <= 0 || !usable(_referenceResolution.x) ||
        !usable(_referenceResolution.y))
        return 1;
    // Averaging in log space makes a screen twice as wide and half as tall come out at scale 1 for match 0.5.
    const float logWidth = std::log2(static_cast<float>(screen.width) / _referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.height) / _referenceResolution.y);
    // With match 0 only the width counts: a 1920x1080 screen against 800x600 gives 1920 / 800 =
    // 2.4.
    const float factor = std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, _match));
    return usable(factor) ? factor : 1;
}

LayoutSpace Canvas::Space() const {
    const ScreenInfo& screen = world().Screen();
    const float scale = ScaleFactor();
    // A new stamp makes child rects lay out again, so one is taken only on a change. At 1920x1080
    // and scale 2.4 the rect is 800x450 units, starting at (-400, -225).
    if (screen.width != _seenWidth || screen.height != _seenHeight || scale != _seenScale) {
        _seenWidth = screen.width;
        _seenHeight = screen.height;
        _seenScale = scale;
        const Vector2 size = Vector2(std::max(screen.width, 0), std::max(screen.height, 0)) / scale;
        _space = {Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, LayoutSpace::NextStamp()};
    }
    // Runs even when the rect is cached, because other code may have moved the Transform since.
    PlaceTransform(scale);
    return _space;
}

void Canvas::PlaceTransform(float scale) const {
    Transform& t = transform();
    const ScreenInfo& screen = world().Screen();
    const Vector3 centre{static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f,
                         0};
    if (glm::distance(t.Position(), centre) > 1e-3f) t.SetPosition(centre);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    if (std::abs(glm::dot(t.Rotation(), kIdentityRotation)) < 1 - 1e-6f) t.SetRotation(kIdentityRotation);
    const Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3::one;
    Vector3 local{scale};
    // Dividing cancels the parent's scale: scale 3 under a parent at 2 needs local 1.5. An axis
    // whose parent scale is near zero keeps the plain scale.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(parentScale[axis]) > 1e-12f) local[axis] = scale / parentScale[axis];
    if (glm::distance(t.LocalScale(), local) > 1e-6f * scale) t.SetLocalScale(local);
}

Vector2 Canvas::Size() const {
    const Rect rect = Space().rect;
    return {rect.width, rect.height};
}

uint8_t Canvas::KindOf(const Component& component) const {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : _kinds)
        if (known == type) return kind;
    // Zero is remembered too, so a type the walk ignores is cast only once.
    uint8_t kind = 0;
    if (dynamic_cast<const RectTransform*>(&component)) kind |= kRect;
    if (dynamic_cast<const Graphic*>(&component)) kind |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(&component)) kind |= kGroup;
    if (dynamic_cast<const Canvas*>(&component)) kind |= kCanvas;
    _kinds.emplace_back(type, kind);
    return kind;
}

void Canvas::OnEnable() {
    world().System<EventSystem>().AddRaycaster(_raycaster);
    RenderSystem::Track(*this, true);
}

void Canvas::OnDisable() {
    if (EventSystem* events = world().FindSystem<EventSystem>()) events->RemoveRaycaster(_raycaster);
    RenderSystem::Track(*this, false);
}

}  // namespace tidepool::engine

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace tidepool::engine {

unsigned LayoutSpace::NextStamp() {
    static unsigned next = 0;
    return ++next;  // 0 stays free for "no parent rect"
}

RectTransform& RectTransform::Of(GameObject& gameObject) {
    if (RectTransform* existing = gameObject.GetComponent<RectTransform>()) return *existing;
    return gameObject.AddComponent<RectTransform>();
}

LayoutSpace RectTransform::ParentSpace() const {
    const Transform* parent = transform().Parent();
    if (!parent) return {};
    const GameObject& go = parent->gameObject();
    if (const RectTransform* rect = go.GetComponent<RectTransform>()) return rect->Sync();
    if (const Canvas* canvas = go.GetComponent<Canvas>()) return canvas->Space();
    return {};  // a plain object between UI objects: its children lay out in an empty rect at its origin
}

LayoutSpace RectTransform::Sync() const {
    if (const Canvas* canvas = GetComponent<Canvas>())
        FollowCanvas(*canvas);
    else
        Refresh(ParentSpace());
    return Space();
}

void RectTransform::FollowCanvas(const Canvas& canvas) const {
    const LayoutSpace space = canvas.Space();
    _rect = space.rect;
    _stamp = space.stamp;
    _dirty = false;
}

void RectTransform::Refresh(const LayoutSpace& parent) const {
    Transform& t = transform();
    const Vector3 local = t.LocalPosition();
    const Vector2 localXY{local.x, local.y};
    // Moved by other code (a tween, a re-parenting that kept the world position, a placement made before
    // the rect existed): that position stands, measured from the anchor point as it is now. A Transform still
    // at the origin every Transform starts at was never moved, so a fresh object's anchoredPosition stands.
    const bool movedElsewhere = localXY != _written;

    if (_dirty || parent.stamp != _parentStamp) {
        const Vector2 span = _anchorMax - _anchorMin;
        const Vector2 parentMin{parent.rect.x, parent.rect.y};
        const Vector2 parentSize{parent.rect.width, parent.rect.height};
        const Vector2 size = parentSize * span + _sizeDelta;
        const Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
        if (rect != _rect || _stamp == 0) _stamp = LayoutSpace::NextStamp();
        _rect = rect;
        _anchorPoint = parentMin + parentSize * (_anchorMin + span * _pivot);
        _parentStamp = parent.stamp;
        _dirty = false;
    }
    if (movedElsewhere) _anchoredPosition = localXY - _anchorPoint;

    const Vector2 wanted = _anchorPoint + _anchoredPosition;
    if (wanted != localXY) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    _written = wanted;
}

template <class F>
void RectTransform::Change(F&& change) {
    Sync();  // take in any move made through the Transform first
    change();
    _dirty = true;
    Sync();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 anchorMin) {
    Change([&] { _anchorMin = anchorMin; });
}
void RectTransform::SetAnchorMax(Vector2 anchorMax) {
    Change([&] { _anchorMax = anchorMax; });
}
void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    Change([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}
void RectTransform::SetPivot(Vector2 pivot) {
    Change([&] { _pivot = pivot; });
}
void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Change([&] { _sizeDelta = sizeDelta; });
}
void RectTransform::SetAnchoredPosition(Vector2 anchoredPosition) {
    Change([&] { _anchoredPosition = anchoredPosition; });
}

Rect RectTransform::LocalRect() const {
    return Sync().rect;
}

Vector2 RectTransform::Size() const {
    const Rect rect = Sync().rect;
    return {rect.width, rect.height};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect r = Sync().rect;
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    const auto corner = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {corner(r.x, r.y), corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
            corner(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() const {
    const std::array<Vector3, 4> corners = WorldCorners();
    Vector2 lo{corners[0]}, hi{corners[0]};
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

// Seen straight on, the local plane maps to the screen through the first two columns of the matrix.
std::optional<Vector2> ScreenToLocal(const Matrix4x4& m, Vector2 screenPoint) {
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
    const float x = screenPoint.x - m[3][0];
    const float y = screenPoint.y - m[3][1];
    return Vector2{(d * x - c * y) / det, (a * y - b * x) / det};
}

}  // namespace

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    Sync();
    return ScreenToLocal(transform().LocalToWorldMatrix(), screenPoint);
}

bool RectTransform::HitTest(Vector2 screenPoint) const {
    const std::optional<Vector2> local = ScreenToLocal(transform().LocalToWorldMatrix(), screenPoint);
    return local && _rect.Contains(*local);
}

bool RectTransform::Contains(Vector2 screenPoint) const {
    Sync();
    return HitTest(screenPoint);
}

}  // namespace tidepool::engine

#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/LayoutSpace.h"

namespace tidepool::engine {

class Canvas;
class GameObject;

// The screen rect of a UI object, a component next to its Transform. As on the mainstream engine, the rect is
// laid out in the parent's rect (the parent RectTransform's, or the canvas's): its size is the parent's size
// times (anchorMax - anchorMin) plus sizeDelta, and its pivot sits at anchoredPosition from the anchor point.
// The pivot is the Transform's local position: the Transform's x and y follow anchoredPosition, and a
// Transform moved by other code (a tween, SetParent keeping the world position, a placement made before the
// rect was added) sets anchoredPosition from where it now is, so both always agree when read. A Transform
// nobody moved (still at its parent's origin) is not a placement: a fresh object sits at its anchor point.
// Re-parenting without keeping the world position keeps anchoredPosition, as UI prefabs expect. A canvas
// drives its own RectTransform (the whole screen in canvas units) and its Transform (screen centre, scaled by
// the scale factor), so world positions under a canvas are screen pixels and the Transform's scale and
// rotation apply to hits and drawing.
//
// Everything is computed lazily and cached: a rect is recomputed only when its own values or its parent's
// rect changed (tracked by stamps), and the Transform is written only when the position it should have moved.
class RectTransform final : public Component {
public:
    // The object's RectTransform, added if it has none.
    static RectTransform& Of(GameObject& gameObject);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const;
    // Each setter keeps the other values (anchoredPosition included), as the engine's setters do.
    void SetAnchorMin(Vector2 anchorMin);
    void SetAnchorMax(Vector2 anchorMax);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 anchoredPosition);

    // In local units (canvas units before any scale), relative to the pivot.
    Rect LocalRect() const;
    Vector2 Size() const;
    // The rect's corners in world space (screen pixels under a canvas): bottom left, top left, top right,
    // bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    // The screen-pixel bounds of the world corners.
    Rect ScreenRect() const;
    // Whether the rect, as its Transform places, scales and rotates it, covers the screen point (edges
    // included).
    bool Contains(Vector2 screenPoint) const;
    // The screen point in the rect's local space (seen straight on); none when the rect is squashed to a
    // line.
    std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;

private:
    friend class Canvas;
    friend class GraphicRaycaster;

    // Brings the rect and the Transform up to date with the parent chain; returns the space for children.
    LayoutSpace Sync() const;
    LayoutSpace ParentSpace() const;
    void Refresh(const LayoutSpace& parent) const;
    void FollowCanvas(const Canvas& canvas) const;
    LayoutSpace Space() const { return {_rect, _stamp}; }
    // Contains() for a rect known to be in sync (inside a canvas walk).
    bool HitTest(Vector2 screenPoint) const;
    template <class F>
    void Change(F&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100};
    mutable Vector2 _anchoredPosition{0};  // absorbs moves made through the Transform

    mutable Rect _rect;
    mutable Vector2 _anchorPoint{0};  // where anchoredPosition is measured from, in the parent's local space
    mutable Vector2 _written{0};      // the Transform position we last agreed on; a new Transform's at first
    mutable unsigned _stamp = 0;
    mutable unsigned _parentStamp = 0;
    mutable bool _dirty = true;
};

}  // namespace tidepool::engine

#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutSpace.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::engine {

// A screen-space overlay: the root of a tree of UI objects drawn over the cameras' pictures and hit by the
// pointer before the world. Canvases draw and hit in order of their sorting order (higher on top). A canvas
// placed under another canvas is a layer of its own, with its own sorting order, not a part of the outer one.
//
// The canvas scaler is built in: with ScaleWithScreenSize the scale factor is
// 2^lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight), so a layout made
// for the reference resolution keeps its proportions on any screen; with ConstantPixelSize it is a fixed
// factor. The canvas's rect is the screen divided by the scale factor, and the canvas places its own
// Transform at the screen centre with that scale: under a canvas, world coordinates are screen pixels.
//
// While enabled its raycaster is registered with the world's event system.
class Canvas final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // What a walk of the canvas sees at one object: its rect and its graphic (null if it has none; one
    // graphic per object, as on the mainstream engine: further ones are ignored) and the combined effect of
    // the canvas groups from the canvas down to it.
    struct Node {
        GameObject* gameObject = nullptr;
        const RectTransform* rect = nullptr;
        const Graphic* graphic = nullptr;
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    Canvas() : _raycaster(*this) {}

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    // 0 matches the width, 1 the height; clamped.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ConstantScaleFactor() const { return _constantScaleFactor; }
    void SetConstantScaleFactor(float factor) { _constantScaleFactor = factor; }

    // Screen pixels per canvas unit for the world's current screen; 1 when the settings or the screen make no
    // sense (zero or negative sizes).
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 Size() const;

    // Visits the canvas's active objects in draw order (a parent before its children, siblings in order, so a
    // later node draws over an earlier one), bringing each rect up to date on the way. Nested canvases are
    // skipped: they are walked on their own. The visitor must not change the hierarchy.
    template <class F>
    void VisitInDrawOrder(F&& visit) const {
        if (!gameObject().ActiveInHierarchy()) return;
        VisitNode(gameObject(), Space(), Node{}, visit, true);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;

    // The screen rect in canvas units, centred on the pivot; refreshes scale, stamp and Transform first.
    LayoutSpace Space() const;
    void PlaceTransform(float scale) const;

    enum KindBits : uint8_t { kRect = 1, kGraphic = 2, kGroup = 4, kCanvas = 8 };
    // What the walk makes of a component. dynamic_cast is slow enough to dominate a walk, so each component
    // type is sorted once, by dynamic_cast, and remembered by its type_info.
    uint8_t KindOf(const Component& component) const;

    template <class F>
    void VisitNode(GameObject& go, const LayoutSpace& parent, Node node, F& visit, bool isRoot) const {
        RectTransform* rect = nullptr;
        const Graphic* graphic = nullptr;
        for (const auto& owned : go.Components()) {
            Component* component = owned.get();
            const uint8_t kind = KindOf(*component);
            if (kind == 0 || component->IsBeingDestroyed()) continue;
            if ((kind & kCanvas) && !isRoot) return;  // a nested canvas is walked on its own
            if ((kind & kRect) && !rect) rect = static_cast<RectTransform*>(component);
            if ((kind & kGraphic) && !graphic) graphic = static_cast<const Graphic*>(component);
            if (kind & kGroup) {
                const auto* group = static_cast<const CanvasGroup*>(component);
                if (group->IsActiveAndEnabled()) {
                    node.alpha *= group->Alpha();
                    node.interactable = node.interactable && group->Interactable();
                    node.blocksRaycasts = node.blocksRaycasts && group->BlocksRaycasts();
                }
            }
        }
        LayoutSpace space = isRoot ? parent : LayoutSpace{};
        if (rect) {
            if (isRoot)
                rect->FollowCanvas(*this);
            else
                rect->Refresh(parent);
            space = rect->Space();
        }
        node.gameObject = &go;
        node.rect = rect;
        node.graphic = graphic;
        visit(static_cast<const Node&>(node));
        const std::vector<Transform*>& children = go.transform().Children();
        for (size_t i = 0; i < children.size(); ++i) {
            GameObject& child = children[i]->gameObject();
            if (child.ActiveInHierarchy()) VisitNode(child, space, node, visit, false);
        }
    }

    GraphicRaycaster _raycaster;
    int _sortingOrder = 0;
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    Vector2 _referenceResolution{800, 600};
    float _match = 0;
    float _constantScaleFactor = 1;

    // What the last refresh saw, to notice a change of screen or scale.
    mutable int _seenWidth = -1;
    mutable int _seenHeight = -1;
    mutable float _seenScale = -1;
    mutable LayoutSpace _space;
    mutable std::vector<std::pair<const std::type_info*, uint8_t>> _kinds;
};

}  // namespace tidepool::engine

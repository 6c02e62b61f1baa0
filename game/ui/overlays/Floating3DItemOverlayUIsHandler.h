#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class Camera;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The world-space stage of the bubbles and the key slots: a camera of its own and, in front of it, the parent
// of their overlays. At UI start-up it measures the rectangle that camera sees at the parent's depth; the
// bubbles float inside it and the key slots are laid out on it.
class Floating3DItemOverlayUIsHandler final : public engine::Behaviour {
public:
    // Builds the stage from assets/ui/floating_overlays.json as a root object of the scene, far from every
    // mini-game so that no mini-game camera sees it: its camera, the money and key bubble overlays and the
    // key slots, all closed. The camera draws after the mini-games' cameras and picks with priority 995,
    // above mini-game input canvases sorted below -5 and below the game's own UI (1000), whose popups
    // therefore cover the bubbles for taps too.
    static Floating3DItemOverlayUIsHandler& Build(engine::Scene& scene);

    // The corners of the visible rectangle, world points at the overlays' depth; zero until Initialize.
    static engine::Vector3 ViewportTopLeft() { return _viewportTopLeft; }
    static engine::Vector3 ViewportBottomRight() { return _viewportBottomRight; }

    // Scene set-up, before the UI starts.
    void SetParts(engine::Camera* camera, engine::Transform* overlaysParent);
    engine::Camera* BubbleCamera() const { return _camera.get(); }
    engine::Transform* OverlaysParent() const { return _overlaysParent.get(); }

    // Once, by the UI root at start-up.
    void Initialize();

protected:
    void OnDestroy() override;

private:
    inline static engine::Vector3 _viewportTopLeft{0};
    inline static engine::Vector3 _viewportBottomRight{0};

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _overlaysParent;
};

}  // namespace tidepool::ui

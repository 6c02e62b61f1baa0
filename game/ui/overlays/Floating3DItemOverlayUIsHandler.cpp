#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace tidepool::ui {

void Floating3DItemOverlayUIsHandler::SetParts(engine::Camera* camera, engine::Transform* overlaysParent) {
    _camera = engine::Ref<engine::Camera>(camera);
    _overlaysParent = engine::Ref<engine::Transform>(overlaysParent);
}

void Floating3DItemOverlayUIsHandler::Initialize() {
    const engine::Camera* camera = _camera.get();
    const engine::Transform* parent = _overlaysParent.get();
    if (!camera || !parent) return;
    const float depth = engine::Vec3::Distance(camera->transform().Position(), parent->Position());
    _viewportTopLeft = camera->ViewportToWorldPoint(engine::Vector3(0, 1, depth));
    _viewportBottomRight = camera->ViewportToWorldPoint(engine::Vector3(1, 0, depth));
}

void Floating3DItemOverlayUIsHandler::OnDestroy() {
    _viewportTopLeft = engine::Vector3(0);
    _viewportBottomRight = engine::Vector3(0);
}

}  // namespace tidepool::ui

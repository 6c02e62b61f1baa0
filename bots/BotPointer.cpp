#include "bots/BotPointer.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::bots {

void BotPointer::Tick() {
    if (!_pressing) return;
    _events.PointerUp(kPointerId, _position);
    _pressing = false;
}

bool BotPointer::Tap(engine::Vector2 screenPosition) {
    if (_pressing) return false;
    _position = screenPosition;
    _events.PointerDown(kPointerId, _position);
    _pressing = true;
    return true;
}

bool BotPointer::Reaches(const engine::RectTransform& rect) const {
    const engine::RaycastResult hit = _events.Raycast(rect.ScreenRect().Center());
    const engine::GameObject* target = hit.gameObject.get();
    return target && (target == &rect.gameObject() || target->transform().IsChildOf(rect.transform()));
}

bool BotPointer::Tap(const engine::RectTransform& rect) {
    return Reaches(rect) && Tap(rect.ScreenRect().Center());
}

}  // namespace tidepool::bots

#include "bots/BotPointer.h"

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

bool BotPointer::Tap(const engine::RectTransform& rect) {
    return Tap(rect.ScreenRect().Center());
}

}  // namespace tidepool::bots

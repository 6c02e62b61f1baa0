/*
 * Turns requests for taps and drags into down, move and up events under one pointer id. Two flags
 * tell a tap from a drag: both set _pressing, but only a drag sets _holding, which lets it outlive
 * the next Tick as long as someone keeps it.
 */
#include "bots/BotPointer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::bots {

void BotPointer::Tick() {
    if (!_pressing) return;
    // Uses up the keep mark: a Press in frame 1 survives the Tick of frame 2, and the Tick of
    // frame 3 releases it unless MoveTo was called in between.
    if (_holding && _keptThisFrame) {
        _keptThisFrame = false;
        return;
    }
    Release();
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

bool BotPointer::Press(engine::Vector2 screenPosition) {
    if (!Tap(screenPosition)) return false;
    _holding = true;
    _keptThisFrame = true;
    return true;
}

void BotPointer::MoveTo(engine::Vector2 screenPosition) {
    if (!IsHolding()) return;
    // Set before the position check, so a finger that rests on one spot still keeps its press.
    _keptThisFrame = true;
    if (screenPosition == _position) return;
    _position = screenPosition;
    _events.PointerMove(kPointerId, _position);
}

float BotPointer::MoveAlong(engine::Vector2 from, engine::Vector2 to, int frame, int frames) {
    // Frame 3 of 10 gives 0.3 and frame 12 is capped at 1; frames must not be zero.
    const float fraction = std::min(1.f, static_cast<float>(frame) / static_cast<float>(frames));
    MoveTo(from + (to - from) * fraction);
    return fraction;
}

void BotPointer::Release() {
    if (!_pressing) return;
    _events.PointerUp(kPointerId, _position);
    _pressing = false;
    _holding = false;
    _keptThisFrame = false;
}

bool BotPointer::Tap(const engine::RectTransform& rect) {
    return Reaches(rect) && Tap(rect.ScreenRect().Center());
}

}  // namespace tidepool::bots

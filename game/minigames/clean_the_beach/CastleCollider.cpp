/*
 * Adds up the time the jet spends in a castle and crashes it past its kill time. Trigger events
 * and the lifted finger only switch _colliding; Update does the counting, moves the bar and
 * reports the crash. SetParts must precede Initialize, which hands the bar the same kill time that
 * Update compares against.
 */
#include "game/minigames/clean_the_beach/CastleCollider.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/minigames/clean_the_beach/CleanBeachBarUI.h"
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"
#include "game/minigames/water_cannon/WaterCannonController.h"

namespace tidepool::minigames::clean_the_beach {

void CastleCollider::SetParts(engine::Animator& animator, CleanBeachBarUI& barUI, float killTime) {
    _animator = animator;
    _barUI = barUI;
    _killTime = killTime;
}

void CastleCollider::Initialize() {
    if (CleanBeachBarUI* bar = _barUI.get()) bar->Initialize(_killTime);
}

void CastleCollider::Play(std::string_view state) {
    if (engine::Animator* animator = _animator.get()) animator->Play(state, 0, 0.f);
}

// Once _dead is set, enter and exit events both fail here, so neither can replace the crash
// animation.
bool CastleCollider::IsJet(const engine::Collider& other) const {
    return !_dead && other.gameObject().Layer() == water_cannon::WaterCannonController::kJetLayer;
}

void CastleCollider::OnTriggerEnter(engine::Collider& other) {
    if (!IsJet(other)) return;
    _colliding = true;
    Play(kDamageState);
}

void CastleCollider::OnTriggerExit(engine::Collider& other) {
    if (!IsJet(other)) return;
    _colliding = false;
    Play(kIdleState);
}

void CastleCollider::OnInputRemoved() {
    if (_dead) return;
    _colliding = false;
    Play(kIdleState);
}

void CastleCollider::Update() {
    if (_dead || !_colliding) return;
    _timeCounter += world().Time().DeltaTime();
    CleanBeachBarUI* bar = _barUI.get();
    if (bar) bar->Resize(_timeCounter);
    if (!(_timeCounter > _killTime)) return;
    // The last frame usually overshoots, which would give the bar a negative scale; this second
    // call settles it at exactly 0.
    if (bar) bar->Resize(_killTime);
    _colliding = false;
    // Set before the manager is told, and checked first in Update, so a castle reports its crash
    // once.
    _dead = true;
    Play(kCrashState);
    if (CleanTheBeachMiniGameManager* manager = _manager.get()) manager->CastleDown();
}

}  // namespace tidepool::minigames::clean_the_beach

#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class Animator;
class Collider;
}  // namespace tidepool::engine

namespace tidepool::minigames::clean_the_beach {

class CleanBeachBarUI;
class CleanTheBeachMiniGameManager;

// One sand castle: a trigger volume the water jet sprays. While the jet is inside it (and the finger is
// down) the castle counts the time; the time adds up over separate sprays and is never reset, and once it
// is more than the castle's kill time the castle crashes and tells its mini-game. A crashed castle ignores
// everything afterwards.
class CastleCollider final : public engine::Behaviour {
public:
    static constexpr std::string_view kIdleState = "Idle";
    static constexpr std::string_view kDamageState = "Castle_damage";
    static constexpr std::string_view kCrashState = "Castle_crash";

    // Template set-up, by the builder.
    void SetParts(engine::Animator& animator, CleanBeachBarUI& barUI, float killTime);
    // The mini-game the castle reports its crash to, when the layout copy is made.
    void SetManager(CleanTheBeachMiniGameManager& manager) { _manager = manager; }

    void Initialize();
    // The finger was lifted: no more damage until the jet touches the castle again.
    void OnInputRemoved();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsColliding() const { return _colliding; }
    bool IsDead() const { return _dead; }
    float TimeCounter() const { return _timeCounter; }
    float KillTime() const { return _killTime; }
    CleanBeachBarUI* BarUI() const { return _barUI.get(); }

protected:
    void Update() override;

private:
    bool IsJet(const engine::Collider& other) const;
    void Play(std::string_view state);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<CleanBeachBarUI> _barUI;
    engine::Ref<CleanTheBeachMiniGameManager> _manager;
    float _killTime = 1.f;
    float _timeCounter = 0;
    bool _colliding = false;
    bool _dead = false;
};

}  // namespace tidepool::minigames::clean_the_beach

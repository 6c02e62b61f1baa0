#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class Animator;
class GameObject;
}  // namespace tidepool::engine

namespace tidepool::minigames::hit_the_balloon {

class HitTheWaterBalloonMiniGameManager;

// The character that walks from balloon to balloon and hits them. Its body animator plays the walk, the
// fall and the jump-hit; the arm has an animator of its own for the hit, so the swing at one balloon and the
// walk to the next play together. The camera's object walks along with it.
class HitTheWaterBalloonCharacter final : public engine::Behaviour {
public:
    // One walk: from one balloon to the next.
    static constexpr float kWalkDistance = 3.f;
    static constexpr float kWalkDuration = 1.2666667f;

    struct Parts {
        engine::Animator* animator = nullptr;     // the body: walk, fall, jump-hit
        engine::Animator* armAnimator = nullptr;  // the arm: hit
        std::string walkAnim = "Walk";
        std::string hitAnim = "Hit";
        std::string fallAnim = "Fall";
        std::string jumpHit = "JumpHit";
    };
    void SetParts(const Parts& parts);
    // Remembers where the character and the camera object stand now.
    void Initialize(HitTheWaterBalloonMiniGameManager& manager, engine::GameObject& cameraObject);

    // Once the character is not walking: first, then the hit (or the jump-hit) with then at its end. Not
    // walking, both start at once, so a walk asked for in the same breath starts after them and stops
    // nothing.
    void Hit(std::function<void()> first, std::function<void()> then);
    void HitJump(std::function<void()> first, std::function<void()> then);
    // Walks on to the next balloon, the camera with it; action when the walk animation has ended. Ignored
    // while walking.
    void Walk(std::function<void()> action);
    // Stops wherever the character is and falls; action when the fall has ended.
    void Fall(std::function<void()> action);

    bool IsWalking() const { return _walking; }

private:
    void HitWith(const std::string& animation, engine::Animator* animator, std::function<void()> first,
                 std::function<void()> then);
    void StopWalking();

    engine::Ref<HitTheWaterBalloonMiniGameManager> _hitTheWaterBalloonMiniGameManager;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Animator> _armAnimator;
    std::string _walkAnim;
    std::string _hitAnim;
    std::string _fallAnim;
    std::string _jumpHit;
    core::TweenWrapper _walkTween;
    core::TweenWrapper _cameraTween;
    engine::Vector3 lastPos{0};
    engine::Vector3 cameraLastPos{0};
    engine::RoutineHandle _waitRoutine;
    bool _walking = false;
    engine::Ref<engine::GameObject> _camera;
};

}  // namespace tidepool::minigames::hit_the_balloon

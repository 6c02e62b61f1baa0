#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::minigames::crossy_sharks {

class CrossySharkCamera;
class CrossySharkMiniGameManager;

// One swimmer of the queue. The player's taps make the current swimmer swim one step at a time; a step in
// progress ignores further taps. Once its position plus one step reaches the finish line it is home: it
// climbs onto the dock and never moves again. A shark that touches it eats it.
class CrossySharkSwimmer final : public engine::Behaviour {
public:
    // The builder hands over the animator that plays the swimmer's states.
    void SetAnimator(engine::Animator* animator);

    // Makes this the swimmer the manager controls, standing at start.
    void Initialize(CrossySharkMiniGameManager& crossRoadMiniGameManager, engine::Vector3 start,
                    engine::Vector3 finish);
    // One step, or the climb onto the dock when the finish line is one step away.
    void Jump(CrossySharkCamera* crossRoadCamera);
    // Tweens the swimmer to pos (a queue slot).
    void Move(engine::Vector3 pos, float time);
    // On the dock: slides along it to its slot.
    void MoveToRestPosition();
    void PlayDeathAnim(std::function<void()> action);
    void PlayJumpAnim(std::function<void()> action);
    void PlayIdleAnim();
    // Back at the start line, standing idle, no movement pending.
    void ResetMoney();

    bool Dead = false;
    bool Saved = false;

    // What the bot and the tests read.
    bool IsAnimPlaying() const { return _animPlaying; }
    engine::Vector3 FinishLine() const { return _finishLine; }

private:
    bool ReachesFinishLine() const;

    engine::Ref<CrossySharkMiniGameManager> _crossRoadMiniGameManager;
    engine::Ref<engine::Animator> _animator;
    core::TweenWrapper _tweener;
    bool _animPlaying = false;
    engine::Vector3 _startLine{0};
    engine::Vector3 _finishLine{0};
};

}  // namespace tidepool::minigames::crossy_sharks

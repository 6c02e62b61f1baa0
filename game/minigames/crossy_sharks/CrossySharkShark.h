#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/TweenWrapper.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"

namespace tidepool::engine {
class Animator;
}

namespace tidepool::minigames::crossy_sharks {

// A shark patrolling its lane from side to side for as long as the mini-game lives, whatever the game's
// state. A swimmer still in the water that touches its trigger is eaten: the shark stops, bites, and swims
// on from where it stopped.
class CrossySharkShark final : public engine::Behaviour {
public:
    // Layout set-up, before the shark wakes.
    void Setup(engine::Animator* animator, bool goingLeft, float animTime);

    // Turns to the current direction and patrols the lane end to end forever.
    void Move();
    void PlayEatingAnim(std::function<void()> action);

    // What the bot and the tests read: the direction it swims now and its speed along x.
    bool GoingLeft() const { return _goingLeft; }
    float Speed() const {
        return (CrossySharkConstants::kLaneRightEnd - CrossySharkConstants::kLaneLeftEnd) / _animTime;
    }
    bool IsPatrolPaused() const { return _tweener.Tween().IsPaused(); }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    void Face();
    float EndAhead() const;

    engine::Ref<engine::Animator> _animator;
    bool _goingLeft = true;
    float _animTime = CrossySharkConstants::kDefaultSharkAnimTime;
    core::TweenWrapper _tweener;
};

}  // namespace tidepool::minigames::crossy_sharks

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::minigames::crossy_sharks {

// On the mini-game camera: follows the current swimmer's steps and returns to where it started when a
// turn is over, which lets the mini-game take taps again.
class CrossySharkCamera final : public engine::Behaviour {
public:
    // Keeps x and y, puts z the follow distance behind the swimmer's step target.
    void Move(engine::Vector3 pos);
    // Back to the start; when there, the mini-game stops waiting for the camera.
    void ResetPosition();

    engine::Vector3 StartPosition() const { return _start; }

protected:
    void Awake() override;

private:
    engine::Vector3 _start{0};
    core::TweenWrapper _tweener;
};

}  // namespace tidepool::minigames::crossy_sharks

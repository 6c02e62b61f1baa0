#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::core {

class MiniGameManager;

// A development harness for playing one mini-game without the level flow: put next to a mini-game in a scene
// of its own. When its object comes to life it lights the scene as the mini-game asks, without falling back
// to any default (sky only if set, shadow distance only if custom, the ambient as the mini-game says, sun
// only if set), and activates the mini-game with the chosen level index.
class Manipulator final : public engine::Behaviour {
public:
    void SetMiniGame(MiniGameManager* miniGame, int levelIndex);

protected:
    void Awake() override;

private:
    engine::Ref<MiniGameManager> _miniGameManager;
    int _levelIndex = 0;
};

}  // namespace tidepool::core

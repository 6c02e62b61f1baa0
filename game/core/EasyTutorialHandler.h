#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/TutorialManager.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::core {

// A mini-game's tutorial hand: the phases it prepared (a gesture between two of its objects, seen through
// one of its cameras), shown after a delay of game time and hidden when the player has understood.
class EasyTutorialHandler final : public engine::Behaviour {
public:
    struct HandMovementDataWithTransforms {
        engine::Ref<engine::Camera> RenderingCamera;
        HandActionTypes HandActionType = HandActionTypes::Click;
        engine::Ref<engine::GameObject> FromObject;
        engine::Ref<engine::GameObject> ToObject;
        LoopTypes LoopType = LoopTypes::None;
        float Time = 1.f;

        // The objects' world positions as they are now.
        HandMovementData ToHandMovementData() const;
    };

    void SetTutorialPhases(std::vector<HandMovementDataWithTransforms> phases) {
        _tutorialPhases = std::move(phases);
    }
    const std::vector<HandMovementDataWithTransforms>& TutorialPhases() const { return _tutorialPhases; }

    // Shows phase index after delay seconds, with the objects' positions at the end of the delay. A phase
    // index the mini-game did not prepare is logged and shows nothing.
    void ShowTutorial(int index, float delay);
    // Takes phase index's positions now, sees them through camera, shows them after delay seconds.
    void ShowWithCustomCamera(int index, engine::Camera* camera, float delay);
    // Cancels a pending showing and hides the hand.
    void Finish();

private:
    const HandMovementDataWithTransforms* Phase(int index) const;
    void ShowAfter(float delay, std::function<void()> show);

    std::vector<HandMovementDataWithTransforms> _tutorialPhases;
    TweenWrapper _tweenWrapper;
};

}  // namespace tidepool::core

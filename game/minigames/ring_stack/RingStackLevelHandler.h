#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::minigames::ring_stack {

class PolesController;

// One level of Ring Stack, placed inactive in the template: its poles in order (the order decides ties in
// the nearest-pole search and the order of the evaluation) and the poles the tutorial hand drags between.
class RingStackLevelHandler final : public engine::Behaviour {
public:
    RingStackLevelHandler(std::vector<PolesController*> poles, int tutorialFrom, int tutorialTo);

    const std::vector<engine::Ref<PolesController>>& LevelPoles() const { return levelPoles; }
    PolesController* TutorialFrom() const { return _tutorialFrom.get(); }
    PolesController* TutorialTo() const { return _tutorialTo.get(); }

    void PlayCompleteLevelAnimations();

private:
    std::vector<engine::Ref<PolesController>> levelPoles;
    engine::Ref<PolesController> _tutorialFrom;
    engine::Ref<PolesController> _tutorialTo;
};

}  // namespace tidepool::minigames::ring_stack

/*
 * Holds a level's poles in the order given, remembers which two the tutorial uses and passes the
 * victory show on to each pole that still exists.
 */
#include "game/minigames/ring_stack/RingStackLevelHandler.h"

#include "game/minigames/ring_stack/PolesController.h"

namespace tidepool::minigames::ring_stack {

RingStackLevelHandler::RingStackLevelHandler(std::vector<PolesController*> poles, int tutorialFrom,
                                             int tutorialTo) {
    for (PolesController* pole : poles) levelPoles.emplace_back(pole);
    // at() throws on an index outside the list; a negative one becomes huge and throws too.
    _tutorialFrom = poles.at(static_cast<size_t>(tutorialFrom));
    _tutorialTo = poles.at(static_cast<size_t>(tutorialTo));
}

void RingStackLevelHandler::PlayCompleteLevelAnimations() {
    for (const engine::Ref<PolesController>& pole : levelPoles)
        if (pole) pole->PlayCompleteAnimation();
}

}  // namespace tidepool::minigames::ring_stack

/*
 * Runs one round of the game: activation picks a level, fills its poles, opens the input lock and
 * shows the tutorial hand. After that the manager acts when a ring lands on a new pole and calls
 * EvaluateConditions, which either opens the lock for the next move or starts the victory show
 * and, after a delay, finishes the game. SetUp has to come before activation, since it supplies
 * the levels, the camera and the tutorial handler.
 */
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/ring_stack/PolesController.h"
#include "game/minigames/ring_stack/RingStackLevelHandler.h"

namespace tidepool::minigames::ring_stack {

void RingStackMiniGameManager::SetUp(engine::Camera& camera, core::EasyTutorialHandler& tutorialHandler,
                                     std::vector<RingStackLevelHandler*> levels, float tutorialHandSeconds) {
    _ringStackCamera = camera;
    _tutorialHandler = tutorialHandler;
    // A second call replaces the levels instead of adding to them.
    _levelsList.clear();
    for (RingStackLevelHandler* level : levels) _levelsList.emplace_back(level);
    _tutorialHandSeconds = tutorialHandSeconds;
}

void RingStackMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // Also keeps the remainder below from dividing by zero.
    if (!_levelsList.empty()) {
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again: -1 with 4 levels gives -1, then 3.
        const int count = static_cast<int>(_levelsList.size());
        // Variants beyond the authored levels wrap around: index 5 with 4 levels plays level 1.
        const int index = ((minigameLevelIndex % count) + count) % count;
        _currentLevel = _levelsList[static_cast<size_t>(index)];
        if (RingStackLevelHandler* level = _currentLevel.get()) level->gameObject().SetActive(true);
    }
    InitializeMiniGame();
}

void RingStackMiniGameManager::InitializeMiniGame() {
    _moveEnabled = true;
    _polesAllClean = false;
    ApplyCurrentLevel();
    ShowTutorial();
}

void RingStackMiniGameManager::ApplyCurrentLevel() {
    RingStackLevelHandler* level = _currentLevel.get();
    if (!level) return;
    for (const engine::Ref<PolesController>& pole : level->LevelPoles())
        if (pole) pole->Initialize();
}

void RingStackMiniGameManager::ShowTutorial() {
    core::EasyTutorialHandler* handler = _tutorialHandler.get();
    RingStackLevelHandler* level = _currentLevel.get();
    if (!handler || !level) return;
    // Movement 0 is the current level's: a drag from one of its poles to another, repeated until the
    // first press.
    core::EasyTutorialHandler::HandMovementDataWithTransforms drag;
    drag.RenderingCamera = _ringStackCamera;
    drag.HandActionType = core::HandActionTypes::Drag;
    if (PolesController* from = level->TutorialFrom())
        if (engine::Transform* point = from->HandPoint()) drag.FromObject = point->gameObject();
    if (PolesController* to = level->TutorialTo())
        if (engine::Transform* point = to->HandPoint()) drag.ToObject = point->gameObject();
    drag.LoopType = core::LoopTypes::Normal;
    drag.Time = _tutorialHandSeconds;
    handler->SetTutorialPhases({drag});
    handler->ShowTutorial(0, kTutorialDelay);
}

void RingStackMiniGameManager::FinishTutorial() {
    // Later calls do nothing, so the handler is told to finish once.
    if (_isTutorialFinished) return;
    _isTutorialFinished = true;
    if (core::EasyTutorialHandler* handler = _tutorialHandler.get()) handler->Finish();
}

// Won when every pole is clean and no colour stands on two poles. Poles holding only Pink, only
// Green and nothing win; two poles holding only Pink do not, as their rings still have to be
// joined.
void RingStackMiniGameManager::EvaluateConditions() {
    RingStackLevelHandler* level = _currentLevel.get();
    if (!level) return;
    _polesAllClean = true;
    std::array<int, kRingColorCount> polesByColor{};
    for (const engine::Ref<PolesController>& poleRef : level->LevelPoles()) {
        const PolesController* pole = poleRef.get();
        if (!pole) continue;
        if (!pole->IsCleaned()) {
            // One mixed pole settles it, so the rest are not looked at and the player may move
            // again.
            _moveEnabled = true;
            _polesAllClean = false;
            return;
        }
        // Empty poles are left out because they still report the colour of their last ring and
        // would count as a second pole of it.
        if (!pole->IsEmpty()) ++polesByColor[static_cast<size_t>(pole->TopRingColor())];
    }
    for (const int poles : polesByColor)
        if (poles > 1) {
            // Every pole is clean but a colour is spread over two of them: play on.
            _moveEnabled = true;
            return;
        }

    // The lock is not opened on this path, so the one closed by the last pick-up holds during the
    // victory show.
    _levelCompleted = true;
    core::VibrationManager::TriggerVibrationForSeconds(sdk::HapticTypes::MediumImpact, kVictoryHapticSeconds,
                                                       kVictoryHapticFrequency, false);
    level->PlayCompleteLevelAnimations();
    // The delay leaves time for the show before the game ends.
    world().System<engine::TweenSystem>().DelayedCall(gameObject(), kFinishDelay,
                                                      [this] { FinishGame(true); });
}

}  // namespace tidepool::minigames::ring_stack

#pragma once

#include "engine/core/Ref.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::minigames::sun_bed_sorting {

class SunBedSortingController;

// Sun Bed Sorting: twelve places on four sun beds, each place empty or holding a red, blue or green item.
// The player drags items from place to place; a bed holding three items of one colour is done (its items
// stay put and it pays 50), and the level is won once every item is on a done bed. There is no way to
// lose, so there is no second chance, no tutorial hand, and the game panel's restart button is hidden.
//
// The controller on the same object does the play; the manager hands it the variant and relays its money
// and its finish to the game.
class SunBedSortingMiniGameManager final : public core::MiniGameManager {
public:
    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return true; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override { _levelIndex = minigameLevelIndex; }
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

    // The controller's ways to the game.
    void GainLevelScore(int score) { GainScore(score); }
    void FinishGame(bool isSuccessful) { FinishMiniGame(isSuccessful); }

    SunBedSortingController* Controller() const;

private:
    int _levelIndex = 0;
};

}  // namespace tidepool::minigames::sun_bed_sorting

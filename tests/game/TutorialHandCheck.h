#pragma once

#include <gtest/gtest.h>

#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "tests/game/FingerPlay.h"

namespace tidepool::testing {

// The start of a level whose tutorial hand waits the usual two seconds and then repeats its move until the
// player presses: hidden at 1.9 s, shown at 2.1 s and still shown 3 s later. Returns the hand (null, with
// a failure, if there is none) for the test to check how the mini-game ends it.
inline ui::TutorialHandOverlayUI* ExpectHandShowsAfterTwoSeconds(FingerPlay& play) {
    auto* hand = ui::UIManager::Instance()->GetOverlayUI<ui::TutorialHandOverlayUI>(
        ui::OverlayTypes::TutorialHandOverlayUI);
    if (!hand) {
        ADD_FAILURE() << "no tutorial hand overlay";
        return nullptr;
    }
    play.RunFor(1.9);
    EXPECT_FALSE(hand->IsHandShown());
    play.RunFor(0.2);
    EXPECT_TRUE(hand->IsHandShown());
    play.RunFor(3);
    EXPECT_TRUE(hand->IsHandShown()) << "the drag repeats until the player presses";
    return hand;
}

}  // namespace tidepool::testing

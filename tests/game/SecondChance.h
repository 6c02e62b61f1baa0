#pragma once

#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "services/ConveyoOptions.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::testing {

// The ways a player answers the second-chance offer after a lost attempt, and whether each plays the level
// again: only a video watched to its reward does.
struct SecondChanceCase {
    enum class Answer { Watch, NoThanks };
    const char* name;
    Answer answer;
    bool videoRewards;
    bool restarts;
};
inline constexpr SecondChanceCase kSecondChanceCases[] = {
    {"video watched to the reward", SecondChanceCase::Answer::Watch, true, true},
    {"video closed early", SecondChanceCase::Answer::Watch, false, false},
    {"no thanks", SecondChanceCase::Answer::NoThanks, true, false},
};

// The simulated ad network set for the case: a video that never rewards is one the player closes early.
inline void SetUpVideo(services::ConveyoOptions& options, const SecondChanceCase& c) {
    if (c.videoRewards) return;
    options.sdk.ads.rewardProbability = 0.0;
    options.sdk.ads.closeProbability = 1.0;
}

// Taps the case's answer on the open offer once its button takes taps; false if it never did.
inline bool AnswerSecondChance(GameTestWorld& game, const SecondChanceCase& c) {
    auto* popup = ui::UIManager::Instance()->GetPopupUI<ui::RewardedOptionPopupUI>(
        ui::PopupTypes::RewardedOptionPopup);
    ui::RewardedOptionPopupVariantUI* offer = popup->CurrentVariant();
    engine::Button* button =
        c.answer == SecondChanceCase::Answer::Watch ? offer->RetryButton() : offer->NoThanksButton();
    if (!game.RunUntil([&] { return button->IsInteractable(); }, 2.0)) return false;
    game.Tap(*button);
    return true;
}

}  // namespace tidepool::testing

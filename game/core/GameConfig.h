#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelIDs.h"

namespace tidepool::core {

// The game's tunable settings: level order, which mini-games carry money and key bubbles or the tutorial
// hand, the one-line descriptions, the chest room's money ranges, the wheel's free turns and the rate-us
// cadence. A static record with built-in defaults; the remote configuration overwrites most of it at
// start-up, before any level is loaded. Nothing here is stored on the device.
class GameConfig {
public:
    GameConfig() = delete;

    static const std::vector<LevelIDs>& LevelOrder();
    static const std::vector<std::string>& GamesHavingMoneyBubble();
    static const std::vector<std::string>& GamesHavingKeyBubble();
    static const std::vector<std::string>& GamesHavingTutorialHand();

    // Each replaces the whole list with a copy of the argument, in its order. An empty list is allowed: then
    // no level carries that feature.
    static void SetLevelOrder(std::span<const LevelIDs> levelOrder);
    static void SetMoneyBubbleGames(std::span<const std::string> games);
    static void SetKeyBubbleGames(std::span<const std::string> games);
    static void SetTutorialHandGames(std::span<const std::string> games);

    // Exact, case-sensitive membership: "k" or "K " never matches the game type "K".
    static bool CanGameShowMoneyBubble(std::string_view gameType);
    static bool CanGameShowKeyBubble(std::string_view gameType);
    static bool CanGameTutorialHand(std::string_view gameType);

    // The description of a game type (A to X). Any other label is a caller's error: it is logged and the
    // description is empty, so a bad level entry shows a blank banner instead of stopping the game.
    static const std::string& GetMiniGameDescription(std::string_view miniGameLabel);

    // The chest room: a chest holds a uniform random amount from min to max, both included.
    static int NormalChestMinScore();
    static int NormalChestMaxScore();
    static int MegaChestMinScore();
    static int MegaChestMaxScore();
    static void SetNormalChestMinScore(int value);
    static void SetNormalChestMaxScore(int value);
    static void SetMegaChestMinScore(int value);
    static void SetMegaChestMaxScore(int value);

    static int WheelTurnChance();
    static bool IsDescriptionsActive();
    static int ShowRateUsAfterLevel();
    static int RateUsShowInEachXCall();
    // Held for the remote configuration only; no game logic reads it.
    static float AdShowWithADelayAmount();

    static void SetWheelTurnCount(int count);
    static void SetDescriptionStatus(bool active);
    static void SetRateUsShowInEachXCall(int count);
    static void SetShowRateUsAfterLevel(int level);
    static void SetAdShowDelay(float seconds);

    // Back to the built-in defaults. The remote-config manager calls it when it is destroyed (it is the one
    // that overwrites the record), so every test world starts from the defaults.
    static void ResetToDefaults();
};

}  // namespace tidepool::core

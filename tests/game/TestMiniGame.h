#pragma once

#include <string>
#include <vector>

#include "game/core/RewardedRetry.h"
#include "game/core/StartupScene.h"
#include "game/core/TemplateMiniGameManager.h"

namespace tidepool::testing {

// A mini-game that plays only when the test says so, built on the reference template: it starts itself
// on activation (unless told not to) and otherwise waits for Gain, Finish and Restart.
class TestMiniGame final : public core::TemplateMiniGameManager {
public:
    struct Flags {
        bool hideRestartButton = false;
        bool hasOwnRestartSystem = false;
        bool startOnActivation = true;
        bool ownSun = false;  // a light of its own as the custom sun
        // Offers the rewarded second chance under this label on LoseWithSecondChance; empty: none.
        std::string secondChanceLabel;
    };

    // Every hook call of every test mini-game, in order ("before 2", "after", "before deactivate",
    // "after deactivate"), for the tests that check the lifecycle.
    inline static std::vector<std::string> hookLog;
    inline static int built = 0;
    // The player record's unbanked money when the last test mini-game began to deactivate.
    inline static int unbankedAtDeactivation = -1;

    explicit TestMiniGame(Flags flags) : _flags(flags) { ++built; }

    bool HideRestartButton() const override { return _flags.hideRestartButton; }
    bool HasOwnRestartSystem() const override { return _flags.hasOwnRestartSystem; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override {
        if (!_flags.secondChanceLabel.empty())
            _retry.Subscribe(
                _flags.secondChanceLabel, [this] { RestartMiniGame(); }, [this] { FinishMiniGame(false); });
        activatedWithLevel = minigameLevelIndex;
        activeAtBeforeHook = gameObject().ActiveInHierarchy();
        hookLog.push_back("before " + std::to_string(minigameLevelIndex));
    }
    void OnJustAfterMiniGameActivated() override {
        hookLog.push_back("after");
        if (_flags.startOnActivation) StartMiniGame();
    }
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override { hookLog.push_back("after deactivate"); }

    void Start() { StartMiniGame(); }
    void Gain(int amount) { GainScore(amount); }
    void Finish(bool success) { FinishMiniGame(success); }
    void Restart() { RestartMiniGame(); }
    void LoseWithSecondChance() { _retry.Offer(); }

    int activatedWithLevel = -1;
    bool activeAtBeforeHook = true;

private:
    Flags _flags;
    core::RewardedRetry _retry;
};

// A template for the type: a root carrying the mini-game and a child camera that sees everything.
core::MiniGameTemplateRegistration TestMiniGameTemplate(core::MiniGameTypes type,
                                                        TestMiniGame::Flags flags = {},
                                                        core::LightAndShadowSettings lighting = {});

// The running test mini-game, or null.
TestMiniGame* RunningTestMiniGame();

}  // namespace tidepool::testing

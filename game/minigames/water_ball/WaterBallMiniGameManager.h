#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/MiniGameManager.h"
#include "game/core/RewardedRetry.h"

namespace tidepool::engine {
class Animator;
class Camera;
class Canvas;
class TextMesh;
}  // namespace tidepool::engine

namespace tidepool::core {
class EasyTutorialHandler;
}

namespace tidepool::minigames::water_ball {

class GreenGuy;
class PurpleGuy;
class WaterBallMatchBar;

// Water Ball: a thrower at the pool, a target walking to and fro across it, and a timing bar. A tap while the
// bar's indicator is in the green zone throws the water ball at the target, earns kScore and wins; a tap
// outside it throws the ball into the pool on the indicator's side, and the target dodges. After
// kAllMatchCount misses the attempt is lost and a rewarded video may play the level again.
class WaterBallMiniGameManager final : public core::MiniGameManager {
public:
    static constexpr const char* kRewardedPlacement = "WaterBall";
    static constexpr int kScore = 50;
    static constexpr int kAllMatchCount = 3;
    // The bar's zone, in percent of its length.
    static constexpr int kZoneValue = 50;
    static constexpr float kTutorialDelay = 2.f;
    // Into the throw at the target, when the ball reaches it.
    static constexpr float kHitFraction = 0.5f;
    // Into a throw at the pool, when the target sees it coming.
    static constexpr float kDodgeFraction = 0.3f;
    // Into the victory, when the win is announced.
    static constexpr float kVictoryFraction = 0.7f;

    // The template's parts, handed over by its builder.
    struct Parts {
        engine::Camera* mainCamera = nullptr;
        engine::Canvas* mainCanvas = nullptr;
        WaterBallMatchBar* waterBallMatchBar = nullptr;
        GreenGuy* greenGuy = nullptr;
        PurpleGuy* purpleGuy = nullptr;
        engine::TextMesh* moveCounter = nullptr;
    };
    void SetParts(const Parts& parts);

    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return true; }
    bool HasOwnRestartSystem() const override { return false; }

    // Sets up the bar and both characters and subscribes the second-chance handlers; every level plays the
    // same pool, so the index is not used.
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    // Tutorial hand, the first pick-up (then the bar), the target's walk, "3/3", StartMiniGame.
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override { _rewarded.Clear(); }
    void OnJustAfterMiniGameDeActivated() override {}

    // Brings the bar in for the next throw.
    void OpenUpBar();
    // The bar's verdicts on a tap.
    void CurrentMatchCorrectTap();
    void CurrentMatchFalseTapLeft();
    void CurrentMatchFalseTapRight();

    // Named-animation playback for the manager, the bar and the characters: the waits run on this object, so
    // they end with the mini-game. The second form calls back once percentage of the state has played.
    engine::RoutineHandle PlayAnimationNamed(std::string_view animationName, engine::Animator* animator,
                                             std::function<void()> onFinish, float animationSpeed = 1.f);
    engine::RoutineHandle PlayAnimationNamed(std::string_view animationName, engine::Animator* animator,
                                             float animationPercentage,
                                             std::function<void()> onPercentageReached,
                                             float animationSpeed = 1.f);

    // What the bot and the tests may read.
    // A screen point where a press reaches the tap receiver now: the middle of the screen, or the nearest
    // point of a few around it that nothing (a floating bubble) covers; none when all are covered.
    std::optional<engine::Vector2> FreeTapPoint() const;
    int CurrentMatchCount() const { return _currentMatchCount; }
    int AllMatchCount() const { return _allMatchCount; }
    const std::string& MoveCounterText() const;
    const WaterBallMatchBar* Bar() const { return _waterBallMatchBar.get(); }
    const GreenGuy* Green() const { return _greenGuy.get(); }
    const PurpleGuy* Purple() const { return _purpleGuy.get(); }

private:
    // What every tap's outcome does first: the pulses and the hand stop, the bar goes.
    void AfterEachTap();
    void Miss(std::string_view throwState);
    void SetNewMatch();
    void ShowTutorial();
    void SetMoveCounter(int throwsLeft);

    engine::Ref<WaterBallMatchBar> _waterBallMatchBar;
    int _currentMatchCount = 0;
    int _allMatchCount = kAllMatchCount;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Canvas> _mainCanvas;
    engine::Ref<GreenGuy> _greenGuy;
    engine::Ref<PurpleGuy> _purpleGuy;
    engine::Ref<engine::TextMesh> _moveCounter;
    engine::Ref<core::EasyTutorialHandler> _easyTutorialHandler;

    core::RewardedRetry _rewarded;  // the second chance after the last miss
};

}  // namespace tidepool::minigames::water_ball

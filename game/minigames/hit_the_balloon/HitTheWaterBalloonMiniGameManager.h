#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/MiniGameManager.h"
#include "game/core/RewardedRetry.h"

namespace tidepool::engine {
class Animator;
class Camera;
class Canvas;
}  // namespace tidepool::engine

namespace tidepool::core {
class EasyTutorialHandler;
}

namespace tidepool::minigames::hit_the_balloon {

class HitTheWaterBalloonBalloon;
class HitTheWaterBalloonBar;
class HitTheWaterBalloonCharacter;
class HitTheWaterBalloonInput;
struct HitTheWaterBalloonLayout;

// Hit the Balloon: a character walks along a row of water balloons and hits each with a well-timed tap.
// Before every balloon the timing bar comes in and, once the indicator runs, it shrinks; a tap counts when
// the indicator is past the middle of its animation and before the balloon's waiting time after it settled
// has run out. A good tap earns kScorePerBalloon and pops the balloon (the last one with a jump, which wins
// the level); a tap too early or none in time makes the character fall, and the player is offered a rewarded
// video that plays the level again.
//
// The very first tap only starts the indicator: its press arms the bar, its release only marks the game as
// started. Every later balloon is judged on the release (the click) of a tap.
class HitTheWaterBalloonMiniGameManager final : public core::MiniGameManager {
public:
    static constexpr const char* kRewardedPlacement = "HitTheWaterBalloon";
    static constexpr int kScorePerBalloon = 25;
    // Into the jump-hit, when the stick meets the last balloon.
    static constexpr float kLastPopDelay = 0.41666666f;
    // After the jump-hit has ended, before the win is announced.
    static constexpr float kFinishDelay = 0.75f;
    static constexpr float kTutorialDelay = 2.f;

    // The template's parts, handed over by its builder.
    struct Parts {
        engine::Camera* mainCamera = nullptr;
        engine::Canvas* mainCanvas = nullptr;
        HitTheWaterBalloonInput* inputController = nullptr;
        HitTheWaterBalloonCharacter* character = nullptr;
        HitTheWaterBalloonBar* bar = nullptr;
    };
    void SetParts(const Parts& parts);
    // The authored content; the variant is picked and its balloons are built on activation.
    void SetLayout(std::shared_ptr<const HitTheWaterBalloonLayout> layout) { _layout = std::move(layout); }

    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return true; }
    bool HasOwnRestartSystem() const override { return false; }

    // Builds the variant's row of balloons (the index picks the authored variant) and subscribes the
    // second-chance handlers.
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    // Tutorial hand, parts initialised, StartMiniGame, the first bar.
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override { _rewarded.Clear(); }
    void OnJustAfterMiniGameDeActivated() override {}

    // The input's press (only the first one of the game does anything: it starts the indicator).
    void OnInput();
    // The input's click: the judged tap.
    void OnClick();
    // The attempt is lost: the character falls and the second chance is offered.
    void Fail();

    // Named-animation playback for the bar, the character and the balloons: the waits run on this object, so
    // they end with the mini-game. The second form calls back at a fraction of the state's length; the last
    // waits for a state someone else has just played.
    engine::RoutineHandle PlayAnimationNamed(std::string_view animationName, engine::Animator* animator,
                                             std::function<void()> onFinish, float animationSpeed = 1.f);
    engine::RoutineHandle PlayAnimationNamed(std::string_view animationName, engine::Animator* animator,
                                             float animationPercentage,
                                             std::function<void()> onPercentageReached,
                                             float animationSpeed = 1.f);
    engine::RoutineHandle WaitUntilAnimFinish(std::string_view animationName, engine::Animator* animator,
                                              std::function<void()> action);

    // What the bot and the tests may read.
    bool GameFinished() const { return _gameFinished; }
    bool GameStarted() const { return _gameStarted; }
    // Balloons hit so far, and so the index of the next one.
    int Counter() const { return _counter; }
    bool WaitingForInput() const { return _waitForInput; }
    const HitTheWaterBalloonBar* Bar() const { return _bar.get(); }
    const HitTheWaterBalloonCharacter* Character() const { return _character.get(); }
    const std::vector<engine::Ref<HitTheWaterBalloonBalloon>>& Balloons() const { return _balloons; }
    int BalloonCount() const { return static_cast<int>(_balloons.size()); }
    // Per balloon, the seconds the player may still wait once the indicator has settled.
    const std::vector<float>& Percentages() const { return _percentages; }
    const std::string& VariantName() const { return _variantName; }

private:
    void BuildVariant(int minigameLevelIndex);
    void PopBalloon(int index);
    // A delayed call owned by this object: it dies with the mini-game.
    void After(float seconds, std::function<void()> action);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Canvas> _mainCanvas;
    engine::Ref<HitTheWaterBalloonInput> _inputController;
    engine::Ref<HitTheWaterBalloonCharacter> _character;
    engine::Ref<HitTheWaterBalloonBar> _bar;
    std::vector<engine::Ref<HitTheWaterBalloonBalloon>> _balloons;
    std::vector<float> _percentages;
    engine::Ref<core::EasyTutorialHandler> _easyTutorialHandler;
    std::shared_ptr<const HitTheWaterBalloonLayout> _layout;
    std::string _variantName;

    bool _gameFinished = false;
    bool _gameStarted = false;
    int _counter = 0;
    bool _waitForInput = false;

    core::RewardedRetry _rewarded;  // the second chance after a fall
};

}  // namespace tidepool::minigames::hit_the_balloon

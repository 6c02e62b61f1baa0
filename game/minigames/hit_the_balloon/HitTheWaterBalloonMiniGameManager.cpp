/*
 * Runs a level from building the row of balloons to announcing the win or offering a retry.
 * Activation comes in two steps: the first builds the balloons and their waiting times, the second
 * initialises the parts and brings in the first bar. After that OnClick drives the game: it judges
 * a tap, scores it, starts the hit and sends the character and the bar on to the next balloon.
 * _counter indexes both _balloons and _percentages, while _gameStarted, _waitForInput and
 * _gameFinished decide whether a tap counts.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBalloon.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonCharacter.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonInput.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"

namespace tidepool::minigames::hit_the_balloon {

namespace {
constexpr float kTutorialTapSeconds = 1.f;
}

void HitTheWaterBalloonMiniGameManager::SetParts(const Parts& parts) {
    _mainCamera = parts.mainCamera;
    _mainCanvas = parts.mainCanvas;
    _inputController = parts.inputController;
    _character = parts.character;
    _bar = parts.bar;
}

engine::Camera* HitTheWaterBalloonMiniGameManager::MiniGameCamera() const {
    return _mainCamera.get();
}

engine::Canvas* HitTheWaterBalloonMiniGameManager::MiniGameCanvas() const {
    return _mainCanvas.get();
}

void HitTheWaterBalloonMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // Fetched before BuildVariant, which gives the handler its tutorial phase.
    _easyTutorialHandler = GetComponent<core::EasyTutorialHandler>();
    // The first callback plays the level again, the second ends it as lost.
    _rewarded.Subscribe(
        kRewardedPlacement, [this] { RestartMiniGame(); }, [this] { FinishMiniGame(false); });
    BuildVariant(minigameLevelIndex);
}

void HitTheWaterBalloonMiniGameManager::BuildVariant(int minigameLevelIndex) {
    // Without a layout both lists stay empty, and the second activation step then brings in no
    // bar.
    if (!_layout) {
        engine::Log::Error("Hit the Balloon: no layout, no balloons");
        return;
    }
    const HitTheWaterBalloonLayout::Variant& variant = _layout->VariantAt(minigameLevelIndex);
    _variantName = variant.name;
    for (size_t i = 0; i < variant.balloons.size(); ++i) {
        const HitTheWaterBalloonLayout::Balloon& balloon = variant.balloons[i];
        // Spaced by the same constant the character walks. With the start at the origin, side 1
        // and height 1.5, balloon 2 stands at (1, 1.5, 6), level in z with the character after two
        // walks.
        const engine::Vector3 position =
            _layout->characterStart +
            engine::Vector3(balloon.side, balloon.height,
                            HitTheWaterBalloonCharacter::kWalkDistance * static_cast<float>(i));
        _balloons.emplace_back(HitTheWaterBalloonBalloon::Build(scene(), transform(), *_layout, balloon,
                                                                position, static_cast<int>(i)));
        // Pushed together with the balloon so that one index serves both lists.
        _percentages.push_back(balloon.waitTime);
    }
    // The hand taps at the first balloon: any tap on the screen will do.
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get()) {
        core::EasyTutorialHandler::HandMovementDataWithTransforms tap;
        tap.RenderingCamera = _mainCamera;
        tap.HandActionType = core::HandActionTypes::Click;
        tap.FromObject = _balloons.front()->gameObject();
        tap.ToObject = tap.FromObject;
        tap.LoopType = core::LoopTypes::Normal;
        tap.Time = kTutorialTapSeconds;
        tutorial->SetTutorialPhases({tap});
    }
}

void HitTheWaterBalloonMiniGameManager::OnJustAfterMiniGameActivated() {
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get())
        tutorial->ShowWithCustomCamera(0, _mainCamera.get(), kTutorialDelay);
    for (const engine::Ref<HitTheWaterBalloonBalloon>& balloon : _balloons)
        if (balloon) balloon->Initialize(*this);
    if (_bar) _bar->Initialize(*this);
    if (_inputController) _inputController->Initialize(*this);
    // The character needs the camera object to move it along, so without a camera it is not
    // initialised and its walks do nothing.
    if (_character && _mainCamera) _character->Initialize(*this, _mainCamera->gameObject());
    StartMiniGame();
    // The first bar gets an empty callback because its indicator waits for the player's press in
    // OnInput; the later bars start theirs from the callback passed in OnClick.
    if (_bar && !_percentages.empty()) _bar->Enable(_percentages[static_cast<size_t>(_counter)], {});
}

void HitTheWaterBalloonMiniGameManager::OnInput() {
    // The release of the first tap sets _gameStarted, so later presses stop here and only their
    // clicks matter.
    if (_gameStarted || !_bar) return;
    _waitForInput = true;
    _bar->StartScale();
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get()) tutorial->Finish();
}

void HitTheWaterBalloonMiniGameManager::OnClick() {
    core::VibrationManager::ReleaseVibration();
    // Covers the time after a fall has begun or the last jump-hit has ended, when a tap must not
    // score or fail again.
    if (_gameFinished && _gameStarted) return;
    if (!_gameStarted) {
        _gameStarted = true;
        return;
    }
    // Taps made between two bars end here, neither scored nor punished, until the next bar's
    // callback sets _waitForInput again.
    if (!_waitForInput || !_bar || !_character) return;
    // Cleared before judging, so each bar is judged by one click at most.
    _waitForInput = false;
    if (!_bar->IsIndicatorInGreen()) {
        Fail();
        return;
    }

    GainScore(kScorePerBalloon);
    _bar->Disable();
    // Keeps the index of the balloon just hit, as the callbacks may run after _counter has moved
    // on. With four balloons, hits 0 to 2 walk on and hit 3 takes the jump below.
    const int hit = _counter++;
    if (hit < BalloonCount() - 1) {
        _character->Hit([this, hit] { PopBalloon(hit); },
                        [] { core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false); });
        // _counter already names the next balloon here, so this is that balloon's waiting time.
        _bar->Enable(_percentages[static_cast<size_t>(_counter)], [this] {
            _waitForInput = true;
            if (_bar) _bar->StartScale();
        });
        // Must follow Hit: a walk that starts cancels any waiting hit, whereas a character
        // standing still has already begun its swing by now.
        _character->Walk({});
        return;
    }
    // The pop is timed from the start of the jump-hit, the win from its end. _gameFinished is set
    // only at that end; during the jump, taps are held off by _waitForInput, which no new bar sets
    // again.
    _character->HitJump([this, hit] { After(kLastPopDelay, [this, hit] { PopBalloon(hit); }); },
                        [this] {
                            core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
                            _gameFinished = true;
                            After(kFinishDelay, [this] { FinishMiniGame(true); });
                        });
}

void HitTheWaterBalloonMiniGameManager::After(float seconds, std::function<void()> action) {
    world().System<engine::TweenSystem>().DelayedCall(gameObject(), seconds, std::move(action));
}

void HitTheWaterBalloonMiniGameManager::Fail() {
    core::VibrationManager::ReleaseVibration();
    core::VibrationManager::Vibrate(sdk::HapticTypes::Warning, false);
    if (_bar) _bar->Disable();
    // Set before the fall starts, so taps made during the animation are ignored; the retry is
    // offered only when the fall has ended.
    _gameFinished = true;
    if (!_character) return;
    _character->Fall([this] { _rewarded.Offer(); });
}

void HitTheWaterBalloonMiniGameManager::PopBalloon(int index) {
    if (index < 0 || index >= BalloonCount()) return;
    if (HitTheWaterBalloonBalloon* balloon = _balloons[static_cast<size_t>(index)].get()) balloon->Pop();
}

engine::RoutineHandle HitTheWaterBalloonMiniGameManager::PlayAnimationNamed(std::string_view animationName,
                                                                            engine::Animator* animator,
                                                                            std::function<void()> onFinish,
                                                                            float animationSpeed) {
    // The core:: qualifier matters: the bare name would find this class's own overloads and call
    // back into them.
    return core::PlayAnimationNamed(*this, animationName, animator, std::move(onFinish), animationSpeed);
}

engine::RoutineHandle HitTheWaterBalloonMiniGameManager::PlayAnimationNamed(
    std::string_view animationName, engine::Animator* animator, float animationPercentage,
    std::function<void()> onPercentageReached, float animationSpeed) {
    return core::PlayAnimationNamed(*this, animationName, animator, animationPercentage,
                                    std::move(onPercentageReached), animationSpeed);
}

engine::RoutineHandle HitTheWaterBalloonMiniGameManager::WaitUntilAnimFinish(std::string_view animationName,
                                                                             engine::Animator* animator,
                                                                             std::function<void()> action) {
    // As the playback does for a state that is not there: at once.
    if (animationName.empty() || !animator || !animator->HasState(0, animationName)) {
        if (action) action();
        return {};
    }
    // The wait can outlast the characters behind the string_view, so the name is passed on as a
    // std::string.
    return StartRoutine(core::WaitUntilAnimFinish(std::string(animationName), *animator, std::move(action)));
}

}  // namespace tidepool::minigames::hit_the_balloon

/*
 * Drives the rounds of the mini-game by chaining animation callbacks: the thrower's pick-up opens
 * the bar, the bar's verdict on a tap picks a throw, and the throw leads to the win or to the next
 * round. _currentMatchCount counts the misses and feeds the counter text, the bar's extra time and
 * the test for the last miss. OnJustBeforeMiniGameActivated has to run before
 * OnJustAfterMiniGameActivated, as it hands this manager to the bar and the characters and
 * subscribes the retry callbacks.
 */
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/water_ball/GreenGuy.h"
#include "game/minigames/water_ball/PurpleGuy.h"
#include "game/minigames/water_ball/WaterBallInvisButton.h"
#include "game/minigames/water_ball/WaterBallMatchBar.h"

namespace tidepool::minigames::water_ball {

void WaterBallMiniGameManager::SetParts(const Parts& parts) {
    _mainCamera = parts.mainCamera;
    _mainCanvas = parts.mainCanvas;
    _waterBallMatchBar = parts.waterBallMatchBar;
    _greenGuy = parts.greenGuy;
    _purpleGuy = parts.purpleGuy;
    _moveCounter = parts.moveCounter;
}

engine::Camera* WaterBallMiniGameManager::MiniGameCamera() const {
    return _mainCamera.get();
}

engine::Canvas* WaterBallMiniGameManager::MiniGameCanvas() const {
    return _mainCanvas.get();
}

void WaterBallMiniGameManager::OnJustBeforeMiniGameActivated(int) {
    // Looked up on this manager's own object, where the template's builder puts it; without one
    // the tutorial steps are skipped.
    _easyTutorialHandler = GetComponent<core::EasyTutorialHandler>();
    if (WaterBallMatchBar* bar = _waterBallMatchBar.get()) bar->Initialize(*this);
    if (GreenGuy* green = _greenGuy.get()) green->Initialize(*this);
    if (PurpleGuy* purple = _purpleGuy.get()) purple->Initialize(*this);
    // Misses from an earlier activation must not shorten this one.
    _currentMatchCount = 0;
    _allMatchCount = kAllMatchCount;
    // The two outcomes of the offer SetNewMatch makes after the last miss: play again, or end as
    // lost. The callbacks hold this object, and the subscription is cleared just before
    // deactivation.
    _rewarded.Subscribe(
        kRewardedPlacement, [this] { RestartMiniGame(); }, [this] { FinishMiniGame(false); });
}

void WaterBallMiniGameManager::OnJustAfterMiniGameActivated() {
    ShowTutorial();
    // The bar opens from the end of the pick-up, so no tap is judged before that.
    if (PurpleGuy* purple = _purpleGuy.get()) purple->Play(PurpleGuy::kPickupState, [this] { OpenUpBar(); });
    if (GreenGuy* green = _greenGuy.get()) green->LoopGreenGuy();
    SetMoveCounter(_allMatchCount);
    StartMiniGame();
}

void WaterBallMiniGameManager::ShowTutorial() {
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get())
        tutorial->ShowWithCustomCamera(0, _mainCamera.get(), kTutorialDelay);
}

void WaterBallMiniGameManager::SetMoveCounter(int throwsLeft) {
    if (engine::TextMesh* counter = _moveCounter.get())
        counter->SetText(std::to_string(throwsLeft) + "/" + std::to_string(kAllMatchCount));
}

// Returns a reference, so the empty fallback is a static that outlives the call.
const std::string& WaterBallMiniGameManager::MoveCounterText() const {
    static const std::string kNone;
    const engine::TextMesh* counter = _moveCounter.get();
    return counter ? counter->Text() : kNone;
}

// Columns change fastest: on a 1000 by 2000 screen it tries (500, 1000), (300, 1000), (700, 1000),
// then (500, 800), up to 15 points. A point counts when the object hit there carries the tap
// receiver's component.
std::optional<engine::Vector2> WaterBallMiniGameManager::FreeTapPoint() const {
    // Fractions of the screen, nearest to its middle first.
    static constexpr std::array<float, 3> kColumns{0.5f, 0.3f, 0.7f};
    static constexpr std::array<float, 5> kRows{0.5f, 0.4f, 0.6f, 0.3f, 0.7f};
    engine::World& game = world();
    engine::EventSystem& events = game.System<engine::EventSystem>();
    const engine::ScreenInfo& screen = game.Screen();
    for (float row : kRows)
        for (float column : kColumns) {
            const engine::Vector2 point{static_cast<float>(screen.width) * column,
                                        static_cast<float>(screen.height) * row};
            const engine::GameObject* hit = events.Raycast(point).gameObject.get();
            if (hit && hit->GetComponent<WaterBallInvisButton>()) return point;
        }
    return std::nullopt;
}

void WaterBallMiniGameManager::OpenUpBar() {
    // The zone has the same width for each throw; the miss count is what changes, and the bar
    // turns 0, 1 or 2 into 0, 0.5 or 1 second of extra time.
    if (WaterBallMatchBar* bar = _waterBallMatchBar.get()) bar->Enable(kZoneValue, _currentMatchCount);
}

// Callers run this before they look up the thrower, so the bar goes even when no throw can follow.
void WaterBallMiniGameManager::AfterEachTap() {
    core::VibrationManager::ReleaseVibration();
    if (core::EasyTutorialHandler* tutorial = _easyTutorialHandler.get()) tutorial->Finish();
    if (WaterBallMatchBar* bar = _waterBallMatchBar.get()) bar->Disable();
}

void WaterBallMiniGameManager::CurrentMatchCorrectTap() {
    AfterEachTap();
    PurpleGuy* purple = _purpleGuy.get();
    if (!purple) return;
    // The win is a chain: halfway into the throw the score is gained and the target's hit
    // animation starts, its callback starts the victory, and at 0.7 of that the game finishes as
    // won. Both characters are needed for it to reach FinishMiniGame.
    purple->Play(PurpleGuy::kThrowToGreenState, {}, kHitFraction, [this] {
        GainScore(kScore);
        GreenGuy* green = _greenGuy.get();
        if (!green) return;
        green->PlayGettingHitAnim([this] {
            core::VibrationManager::Vibrate(sdk::HapticTypes::Success, false);
            // Looked up again, because this runs well after the tap and the thrower may be gone by
            // then.
            if (PurpleGuy* thrower = _purpleGuy.get())
                thrower->Play(PurpleGuy::kVictoryState, {}, kVictoryFraction, [this] { FinishMiniGame(true); });
        });
    });
}

void WaterBallMiniGameManager::CurrentMatchFalseTapLeft() {
    Miss(PurpleGuy::kThrowToPoolLeftState);
}

void WaterBallMiniGameManager::CurrentMatchFalseTapRight() {
    Miss(PurpleGuy::kThrowToPoolRightState);
}

void WaterBallMiniGameManager::Miss(std::string_view throwState) {
    AfterEachTap();
    // Follows AfterEachTap, whose ReleaseVibration would otherwise come after this warning.
    core::VibrationManager::Vibrate(sdk::HapticTypes::Warning, false);
    PurpleGuy* purple = _purpleGuy.get();
    if (!purple) return;
    // Two callbacks on one throw: at 0.3 of it the target dodges, and at its end the next round is
    // set up.
    purple->Play(
        throwState, [this] { SetNewMatch(); }, kDodgeFraction,
        [this] {
            if (GreenGuy* green = _greenGuy.get()) green->PlayDodgeAnim();
        });
}

// Starting from 0, the first miss makes the count 1 and the text "2/3"; the third makes it 3,
// shows "0/3" and leads to the offer.
void WaterBallMiniGameManager::SetNewMatch() {
    ++_currentMatchCount;
    SetMoveCounter(_allMatchCount - _currentMatchCount);
    if (_currentMatchCount >= _allMatchCount) {
        // Returns before the pick-up, so the bar does not open again while the offer decides how
        // the game goes on.
        _rewarded.Offer();
        return;
    }
    if (PurpleGuy* purple = _purpleGuy.get())
        purple->Play(PurpleGuy::kPickupState, [this] {
            OpenUpBar();
            ShowTutorial();
        });
}

engine::RoutineHandle WaterBallMiniGameManager::PlayAnimationNamed(std::string_view animationName,
                                                                   engine::Animator* animator,
                                                                   std::function<void()> onFinish,
                                                                   float animationSpeed) {
    return core::PlayAnimationNamed(*this, animationName, animator, std::move(onFinish), animationSpeed);
}

// A number in third place picks this form, a callback there the one above.
engine::RoutineHandle WaterBallMiniGameManager::PlayAnimationNamed(std::string_view animationName,
                                                                   engine::Animator* animator,
                                                                   float animationPercentage,
                                                                   std::function<void()> onPercentageReached,
                                                                   float animationSpeed) {
    return core::PlayAnimationNamed(*this, animationName, animator, animationPercentage,
                                    std::move(onPercentageReached), animationSpeed);
}

}  // namespace tidepool::minigames::water_ball

#pragma once

#include <string_view>

namespace tidepool::ui {

// The keys other code asks the UI root for; the values are fixed.
enum class PanelTypes { GamePanel = 0 };
enum class PopupTypes { LevelEndPopup = 0, RewardedOptionPopup = 1 };
enum class OverlayTypes {
    Floating3DRewardedMoneyOverlayUI = 0,
    Floating3DRewardedKeyOverlayUI = 1,
    KeySlotsRect3DOverlayUI = 2,
    AndroidRateUsOverlayUI = 3,
    MiniGameDescriptionOverlayUI = 4,
    TutorialHandOverlayUI = 5,
};
// -1 (kRandomTransition) asks for one of the default transitions at random.
enum class TransitionParticleTypes {
    BubbleSplashParticles = 0,
    GoldenKeyParticles = 1,
    WaterShowerParticles = 2,
    WaterSplashParticles = 3,
    WaterSpreadParticles = 4,
    WaterVortexParticles = 5,
    CoinParticles = 6,
};
inline constexpr TransitionParticleTypes kRandomTransition = static_cast<TransitionParticleTypes>(-1);

std::string_view ToString(PanelTypes type);
std::string_view ToString(PopupTypes type);
std::string_view ToString(OverlayTypes type);
std::string_view ToString(TransitionParticleTypes type);

}  // namespace tidepool::ui

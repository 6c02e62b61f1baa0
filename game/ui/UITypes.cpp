/*
 * Maps each UI type to its enumerator's name; UIManager puts these names into its error messages.
 * The views point at string literals, so they stay valid for the whole run and callers need not
 * copy them. A new enumerator needs a case here, or its messages will show the fallback text.
 */
#include "game/ui/UITypes.h"

namespace tidepool::ui {

std::string_view ToString(PanelTypes type) {
    switch (type) {
        case PanelTypes::GamePanel:
            return "GamePanel";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int. Keeping this
    // after the switch, with no default case, lets compilers warn about an enumerator that lacks a
    // case.
    return "PanelTypes(?)";
}

std::string_view ToString(PopupTypes type) {
    switch (type) {
        case PopupTypes::LevelEndPopup:
            return "LevelEndPopup";
        case PopupTypes::RewardedOptionPopup:
            return "RewardedOptionPopup";
    }
    return "PopupTypes(?)";
}

std::string_view ToString(OverlayTypes type) {
    switch (type) {
        case OverlayTypes::Floating3DRewardedMoneyOverlayUI:
            return "Floating3DRewardedMoneyOverlayUI";
        case OverlayTypes::Floating3DRewardedKeyOverlayUI:
            return "Floating3DRewardedKeyOverlayUI";
        case OverlayTypes::KeySlotsRect3DOverlayUI:
            return "KeySlotsRect3DOverlayUI";
        case OverlayTypes::AndroidRateUsOverlayUI:
            return "AndroidRateUsOverlayUI";
        case OverlayTypes::MiniGameDescriptionOverlayUI:
            return "MiniGameDescriptionOverlayUI";
        case OverlayTypes::TutorialHandOverlayUI:
            return "TutorialHandOverlayUI";
    }
    return "OverlayTypes(?)";
}

std::string_view ToString(TransitionParticleTypes type) {
    switch (type) {
        case TransitionParticleTypes::BubbleSplashParticles:
            return "BubbleSplashParticles";
        case TransitionParticleTypes::GoldenKeyParticles:
            return "GoldenKeyParticles";
        case TransitionParticleTypes::WaterShowerParticles:
            return "WaterShowerParticles";
        case TransitionParticleTypes::WaterSplashParticles:
            return "WaterSplashParticles";
        case TransitionParticleTypes::WaterSpreadParticles:
            return "WaterSpreadParticles";
        case TransitionParticleTypes::WaterVortexParticles:
            return "WaterVortexParticles";
        case TransitionParticleTypes::CoinParticles:
            return "CoinParticles";
    }
    // kRandomTransition has the value -1 and no case above, so it ends up here and prints as
    // "TransitionParticleTypes(?)".
    return "TransitionParticleTypes(?)";
}

}  // namespace tidepool::ui

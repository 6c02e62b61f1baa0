#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/ui/OverlayUI.h"

namespace tidepool::engine {
class Animator;
class Button;
class SettingsStore;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The rate-us prompt. Enable() counts an eligible completion and opens the prompt on every n-th one
// (GameConfig::RateUsShowInEachXCall), at most maxShowCount times, and never again once the player chose to
// rate. A cadence below 1 (the remote configuration accepts 0) shows no prompt at all.
class AndroidRateUs final : public OverlayUI {
public:
    static constexpr std::string_view kStateKey = "__RATEUSANDROID__";  // 0 asking, 1 rated, 2 shown enough
    static constexpr std::string_view kAttemptCountKey = "__RATEUSANDROIDATTEMPTCOUNT__";
    static constexpr std::string_view kShowCountKey = "__RATEUSANDROIDSHOWCOUNT__";
    static constexpr int kAsking = 0;
    static constexpr int kRated = 1;
    static constexpr int kShownEnough = 2;

    struct Parts {
        engine::Animator* animator = nullptr;
        engine::Button* noThanksButton = nullptr;
        engine::Button* rateButton = nullptr;
        int maxShowCount = 3;
    };

    explicit AndroidRateUs(engine::SettingsStore& store)
        : OverlayUI(OverlayTypes::AndroidRateUsOverlayUI), _store(store) {}
    void SetParts(const Parts& parts);
    // Builds the overlay from assets/ui/rate_us_overlay.json, closed.
    static AndroidRateUs& Build(engine::Scene& scene, engine::Transform* parent,
                                engine::SettingsStore& store);

    void Enable();
    void Disable();
    void OnRateUsClicked();
    void OnNoThanksClicked();

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any&) override;
    void OnAfterOpen(const std::any&) override;
    void OnBeforeClose() override { _noThanksClick.Reset(); }
    void OnAfterClose() override {}

private:
    void CloseWithAnimation();

    engine::SettingsStore& _store;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Button> _rateButton;
    int _maxShowCount = 3;
    engine::Subscription _noThanksClick;
    engine::Subscription _rateClick;
};

}  // namespace tidepool::ui

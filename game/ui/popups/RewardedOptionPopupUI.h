#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/ui/PopupUI.h"

namespace tidepool::ui {

class RewardedOptionPopupVariantUI;

// The second-chance offer a mini-game shows after a lost attempt: watch a rewarded video to retry, or
// decline. Its content is a variant built on every opening from a template: the open parameter names the
// template's builder (a std::string), or is empty for the default design.
class RewardedOptionPopupUI final : public PopupUI {
public:
    static constexpr const char* kDefaultVariantPrefab = "RewardedOptionPopupVariant";

    inline static engine::Event<> WatchRewardedButtonClicked;
    inline static engine::Event<> NoThanksClicked;

    RewardedOptionPopupUI() : PopupUI(PopupTypes::RewardedOptionPopup) {}
    // Builds the popup from assets/ui/rewarded_option_popup.json, closed.
    static RewardedOptionPopupUI& Build(engine::Scene& scene, engine::Transform* parent);
    void SetDefaultPrefab(std::string prefabName) { _defaultPrefab = std::move(prefabName); }

    void OnCurrentPopupRetryButtonClicked();
    void OnCurrentPopupNoThanksButtonClicked();

    RewardedOptionPopupVariantUI* CurrentVariant() const { return _currentPopupObject.get(); }

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override { _variantSubscriptions.Clear(); }
    void OnAfterClose() override;

private:
    std::string _defaultPrefab = kDefaultVariantPrefab;
    engine::Ref<RewardedOptionPopupVariantUI> _currentPopupObject;
    engine::Subscriptions _variantSubscriptions;
};

}  // namespace tidepool::ui

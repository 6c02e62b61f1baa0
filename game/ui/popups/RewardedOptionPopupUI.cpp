#include "game/ui/popups/RewardedOptionPopupUI.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"

namespace tidepool::ui {

RewardedOptionPopupUI& RewardedOptionPopupUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/rewarded_option_popup.json");
    engine::GameObject& root = layout.Build(scene, parent);
    root.SetActive(false);
    return root.AddComponent<RewardedOptionPopupUI>();
}

void RewardedOptionPopupUI::OnBeforeOpen(const std::any& parameters) {
    const std::string* requested = std::any_cast<std::string>(&parameters);
    const std::string& prefab = requested && !requested->empty() ? *requested : _defaultPrefab;
    engine::GameObject* copy = world().Prefabs().Instantiate(prefab, scene(), &transform());
    RewardedOptionPopupVariantUI* variant = copy ? copy->GetComponentInChildren<RewardedOptionPopupVariantUI>(true) : nullptr;
    if (!variant) {
        engine::Log::Error("RewardedOptionPopupUI: template '" + prefab + "' builds no RewardedOptionPopupVariantUI");
        if (copy) scene().Destroy(*copy);
        return;
    }
    // Fill the popup exactly.
    engine::RectTransform& rect = engine::RectTransform::Of(*copy);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    _currentPopupObject = engine::Ref<RewardedOptionPopupVariantUI>(variant);
    _variantSubscriptions += variant->RetryButtonClicked.Subscribe([this] { OnCurrentPopupRetryButtonClicked(); });
    _variantSubscriptions += variant->NoThanksButtonClicked.Subscribe([this] { OnCurrentPopupNoThanksButtonClicked(); });
}

void RewardedOptionPopupUI::OnCurrentPopupRetryButtonClicked() {
    // Analytics: "UI_Button_SecondChance" with "LevelIndex" and "LevelTag", and the feedback line "No video
    // available!" without a rewarded video, through the services layer.
    WatchRewardedButtonClicked.Raise();
    if (UIManager* ui = UIManager::Instance()) ui->CloseCurrentPopup();
}

void RewardedOptionPopupUI::OnCurrentPopupNoThanksButtonClicked() {
    NoThanksClicked.Raise();
    if (UIManager* ui = UIManager::Instance()) ui->CloseCurrentPopup();
}

void RewardedOptionPopupUI::OnAfterClose() {
    if (RewardedOptionPopupVariantUI* variant = _currentPopupObject.get()) scene().Destroy(variant->gameObject());
    _currentPopupObject.Reset();
}

}  // namespace tidepool::ui

/*
 * Hosts the second-chance offer, whose visible content is a separate variant object. Opening
 * instantiates the template under this popup and subscribes to the variant's two events; each
 * answer is passed on as a static event, after which the popup asks UIManager to close it. Closing
 * works in two steps: the subscriptions go first, in OnBeforeClose, and the variant is destroyed
 * in OnAfterClose.
 */
#include "game/ui/popups/RewardedOptionPopupUI.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "services/CV_AdUtility.h"
#include "services/CV_AnalyticsUtility.h"

namespace tidepool::ui {

RewardedOptionPopupUI& RewardedOptionPopupUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/rewarded_option_popup.json");
    engine::GameObject& root = layout.Build(scene, parent);
    root.SetActive(false);
    return root.AddComponent<RewardedOptionPopupUI>();
}

void RewardedOptionPopupUI::OnBeforeOpen(const std::any& parameters) {
    const std::string* requested = std::any_cast<std::string>(&parameters);
    // A missing parameter, one of another type and an empty string all select _defaultPrefab.
    const std::string& prefab = requested && !requested->empty() ? *requested : _defaultPrefab;
    engine::GameObject* copy = world().Prefabs().Instantiate(prefab, scene(), &transform());
    RewardedOptionPopupVariantUI* variant =
        copy ? copy->GetComponentInChildren<RewardedOptionPopupVariantUI>(true) : nullptr;
    if (!variant) {
        engine::Log::Error("RewardedOptionPopupUI: template '" + prefab +
                           "' builds no RewardedOptionPopupVariantUI");
        // A copy without a variant would stay behind as a stray child, since OnAfterClose destroys
        // only what _currentPopupObject refers to.
        if (copy) scene().Destroy(*copy);
        return;
    }
    // Fill the popup exactly.
    engine::RectTransform& rect = engine::RectTransform::Of(*copy);
    // Anchors at the parent's opposite corners with a zero size delta make the copy follow the
    // popup's size, whatever size the template had.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    _currentPopupObject = engine::Ref<RewardedOptionPopupVariantUI>(variant);
    _variantSubscriptions +=
        variant->RetryButtonClicked.Subscribe([this] { OnCurrentPopupRetryButtonClicked(); });
    _variantSubscriptions +=
        variant->NoThanksButtonClicked.Subscribe([this] { OnCurrentPopupNoThanksButtonClicked(); });
}

void RewardedOptionPopupUI::OnCurrentPopupRetryButtonClicked() {
    const core::SessionData& session = core::LevelManager::Session();
    services::CV_AnalyticsUtility::SendEventWithParameters(
        "UI_Button_SecondChance", {{"LevelIndex", session.CurrentLevelIndex() + 1},
                                   {"LevelTag", std::string(core::ToString(session.CurrentLevelID()))}});
    // Without a UIManager the message and the closing are skipped, but WatchRewardedButtonClicked
    // is still raised.
    UIManager* ui = UIManager::Instance();
    if (!services::CV_AdUtility::HasRewardedVideo() && ui) ui->ShowFeedBackText("No video available!");
    WatchRewardedButtonClicked.Raise();
    if (ui) ui->CloseCurrentPopup();
}

void RewardedOptionPopupUI::OnCurrentPopupNoThanksButtonClicked() {
    NoThanksClicked.Raise();
    if (UIManager* ui = UIManager::Instance()) ui->CloseCurrentPopup();
}

// The variant lives until the closing is over, so it can still be seen while the popup closes. The
// reference may already be empty, when no variant was built or it is gone, and then there is
// nothing to destroy.
void RewardedOptionPopupUI::OnAfterClose() {
    if (RewardedOptionPopupVariantUI* variant = _currentPopupObject.get())
        scene().Destroy(variant->gameObject());
    _currentPopupObject.Reset();
}

}  // namespace tidepool::ui

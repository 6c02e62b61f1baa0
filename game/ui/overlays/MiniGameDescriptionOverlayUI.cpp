/*
 * Builds the description banner and feeds it the current mini-game's text when a level session
 * starts. Two sets of subscriptions have different lifetimes: the chest room ones are made once at
 * initialization, the level start one on each opening and dropped on closing. The static
 * ShowDescription works through _instance, so it does nothing before initialization or after the
 * banner is destroyed.
 */
#include "game/ui/overlays/MiniGameDescriptionOverlayUI.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"

namespace tidepool::ui {

MiniGameDescriptionOverlayUI& MiniGameDescriptionOverlayUI::Build(engine::Scene& scene,
                                                                  engine::Transform* parent) {
    const UILayout layout("ui/description_overlay.json");
    engine::GameObject& root = layout.Build(scene, parent);
    root.SetActive(false);
    Parts parts;
    parts.descriptionText = &layout.Part<engine::Text>(root, "Banner/DescriptionText");
    parts.animator = &layout.Part<engine::Animator>(root, "Banner");
    // Both the banner image and its text are listed, as hiding one would leave the other on
    // screen.
    parts.maskableGraphics = {&layout.Part<engine::Image>(root, "Banner"), parts.descriptionText};
    MiniGameDescriptionOverlayUI& overlay = root.AddComponent<MiniGameDescriptionOverlayUI>();
    overlay.SetParts(parts);
    return overlay;
}

void MiniGameDescriptionOverlayUI::SetParts(const Parts& parts) {
    _descriptionText = engine::Ref<engine::Text>(parts.descriptionText);
    _animator = engine::Ref<engine::Animator>(parts.animator);
    // Cleared so that a second call replaces the list instead of adding to it.
    _maskableGraphics.clear();
    for (engine::Graphic* graphic : parts.maskableGraphics) _maskableGraphics.emplace_back(graphic);
}

void MiniGameDescriptionOverlayUI::OnInitialize() {
    _instance = this;
    _chestRoom +=
        meta::RewardedKeysManager::RewardedGameOpening.Subscribe([this] { SetGraphicsEnabled(false); });
    _chestRoom +=
        meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this] { SetGraphicsEnabled(true); });
    // Comes last, so the instance and the chest room subscriptions are in place before the banner
    // opens.
    if (core::GameConfig::IsDescriptionsActive())
        if (UIManager* ui = UIManager::Instance()) ui->OpenOverlay(OverlayType());
}

MiniGameDescriptionOverlayUI::~MiniGameDescriptionOverlayUI() {
    // The check keeps the destruction of an older banner from clearing a newer one's registration.
    if (_instance == this) _instance = nullptr;
}

void MiniGameDescriptionOverlayUI::OnBeforeOpen(const std::any&) {
    _levelStarted = core::LevelManager::LevelSessionStarted.Subscribe([this] { OnLevelSessionStarted(); });
}

void MiniGameDescriptionOverlayUI::OnLevelSessionStarted() {
    ShowDescription(core::LevelManager::Session().GameDescription());
}

void MiniGameDescriptionOverlayUI::ShowDescription(const std::string& text) {
    if (!_instance || !core::GameConfig::IsDescriptionsActive()) return;
    if (engine::Text* line = _instance->_descriptionText.get()) line->SetText(text);
    if (engine::Animator* animator = _instance->_animator.get()) animator->SetTrigger("Show");
}

void MiniGameDescriptionOverlayUI::SetGraphicsEnabled(bool enabled) {
    // Switches the graphics, not the object, so the overlay stays open and still takes new text
    // while hidden.
    for (const engine::Ref<engine::Graphic>& graphic : _maskableGraphics)
        if (engine::Graphic* g = graphic.get()) g->SetEnabled(enabled);
}

}  // namespace tidepool::ui

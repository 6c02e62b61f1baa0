#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/ui/OverlayUI.h"

namespace tidepool::engine {
class Animator;
class Graphic;
class Scene;
class Text;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The one-line description banner. When descriptions are switched on it opens itself at UI start-up, stays
// open for the whole run and shows the mini-game's description at every level start ("Show" shows the banner
// and hides it again). Its graphics are hidden while the chest room is open.
class MiniGameDescriptionOverlayUI final : public OverlayUI {
public:
    struct Parts {
        engine::Text* descriptionText = nullptr;
        engine::Animator* animator = nullptr;
        std::vector<engine::Graphic*> maskableGraphics;
    };

    MiniGameDescriptionOverlayUI() : OverlayUI(OverlayTypes::MiniGameDescriptionOverlayUI) {}
    // A banner that never opened never woke, so the instance is forgotten here rather than in OnDestroy.
    ~MiniGameDescriptionOverlayUI() override;
    void SetParts(const Parts& parts);
    // Builds the banner from assets/ui/description_overlay.json, closed.
    static MiniGameDescriptionOverlayUI& Build(engine::Scene& scene, engine::Transform* parent);

    static MiniGameDescriptionOverlayUI* instance() { return _instance; }
    // Shows text on the banner when descriptions are switched on.
    static void ShowDescription(const std::string& text);

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any&) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override { _levelStarted.Reset(); }
    void OnAfterClose() override {}

private:
    void OnLevelSessionStarted();
    void SetGraphicsEnabled(bool enabled);

    inline static MiniGameDescriptionOverlayUI* _instance = nullptr;

    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Graphic>> _maskableGraphics;
    engine::Subscriptions _chestRoom;
    engine::Subscription _levelStarted;
};

}  // namespace tidepool::ui

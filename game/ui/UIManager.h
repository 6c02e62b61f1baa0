#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/PopupUI.h"
#include "game/ui/TransitionParticleUI.h"
#include "game/ui/UITypes.h"

namespace tidepool::engine {
class Animator;
class Canvas;
class Text;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The UI root. Every screen element lives below it and is reached by its type, never by reference:
// panels (one active), popups (one open, each replacing the last), overlays (any number, each once) and
// transitions (particle bursts that close themselves), plus one feedback line for short messages.
// Every onComplete is optional and runs right after the change has been made, not after any animation.
//
// Asking for a type that has no element logs an error naming it and changes nothing (onComplete still
// runs), so a missing element shows up in the log instead of stopping the game.
class Floating3DItemOverlayUIsHandler;

class UIManager final : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static UIManager* Instance() { return _instance; }
    static std::optional<PanelTypes> ActivePanelType() { return _activePanelType; }
    static std::optional<PopupTypes> ActivePopupType() { return _activePopupType; }
    // A copy, in the order the overlays were opened.
    static std::vector<OverlayTypes> ActiveOverlayTypes() { return _activeOverlayTypes; }

    // Scene set-up, before Initialize.
    void SetCanvas(engine::Canvas* canvas);
    void SetFeedback(engine::Text* feedbackText, engine::Animator* feedbackAnimator);
    // The stage of the bubbles and key slots, measured at start-up.
    void SetFloating3DItemOverlayUIsHandler(Floating3DItemOverlayUIsHandler* handler);
    void SetStartPanel(PanelTypes panel) { _startPanel = panel; }
    void SetDefaultTransitions(std::vector<TransitionParticleTypes> transitions) {
        _defaultTransitions = std::move(transitions);
    }

    engine::Canvas* Canvas() const { return _canvas.get(); }

    // Once, second of the managers at start-up: registers and initialises every element below the root
    // (inactive ones included), opens the start panel, then measures the bubble stage.
    void Initialize();

    void ChangePanel(PanelTypes panelType, Action onComplete = {});
    // Closes the open popup, whatever its type (the same type is closed and opened again, so it rereads its
    // parameters), then opens this one.
    void ChangeToPopup(PopupTypes popupType, const std::any& parameters = {}, Action onComplete = {});
    void CloseCurrentPopup(Action onComplete = {});
    void OpenOverlay(OverlayTypes overlayType, Action onComplete = {});
    void CloseOverlay(OverlayTypes overlayType, Action onComplete = {});
    bool IsOverlayOpen(OverlayTypes overlayType) const;
    // kRandomTransition picks one of the default transitions; one already playing is left alone.
    void ShowTransition(TransitionParticleTypes transitionType);
    void ShowFeedBackText(const std::string& message);

    // The registered overlay viewed as T; null when there is none or it is not a T.
    template <class T>
    T* GetOverlayUI(OverlayTypes overlayType) const {
        auto it = _overlays.find(overlayType);
        return it == _overlays.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    template <class T>
    T* GetPopupUI(PopupTypes popupType) const {
        auto it = _popups.find(popupType);
        return it == _popups.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    template <class T>
    T* GetPanelUI(PanelTypes panelType) const {
        auto it = _panels.find(panelType);
        return it == _panels.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    TransitionParticleUI* GetTransition(TransitionParticleTypes transitionType) const;

protected:
    void OnDestroy() override;

private:
    template <class Element, class Type>
    void Register(std::map<Type, engine::Ref<Element>>& map, Element& element, Type type);
    template <class Element, class Type>
    Element* Find(const std::map<Type, engine::Ref<Element>>& map, Type type, const char* family) const;

    inline static UIManager* _instance = nullptr;
    inline static std::optional<PanelTypes> _activePanelType;
    inline static std::optional<PopupTypes> _activePopupType;
    inline static std::vector<OverlayTypes> _activeOverlayTypes;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Text> _feedbackText;
    engine::Ref<engine::Animator> _feedbackAnimator;
    engine::Ref<Floating3DItemOverlayUIsHandler> _floating3DItemOverlayUIsHandler;
    PanelTypes _startPanel = PanelTypes::GamePanel;
    std::vector<TransitionParticleTypes> _defaultTransitions;

    std::map<PanelTypes, engine::Ref<PanelUI>> _panels;
    std::map<PopupTypes, engine::Ref<PopupUI>> _popups;
    std::map<OverlayTypes, engine::Ref<OverlayUI>> _overlays;
    std::map<TransitionParticleTypes, engine::Ref<TransitionParticleUI>> _transitions;
};

}  // namespace tidepool::ui

/*
 * Keeps one registry per element family, keyed by type, and opens and closes elements through
 * them. Initialize has to run before any element is asked for: it fills the registries,
 * initialises the elements and opens the start panel. The active panel, popup and overlays are
 * static, so they outlive a manager and are reset both when one starts and when the current one is
 * destroyed. Transitions have no such record; their own IsOpen is consulted, because they close
 * themselves without telling the manager.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"

namespace tidepool::ui {

void UIManager::SetCanvas(engine::Canvas* canvas) {
    _canvas = engine::Ref<engine::Canvas>(canvas);
}

void UIManager::SetFeedback(engine::Text* feedbackText, engine::Animator* feedbackAnimator) {
    _feedbackText = engine::Ref<engine::Text>(feedbackText);
    _feedbackAnimator = engine::Ref<engine::Animator>(feedbackAnimator);
}

void UIManager::SetFloating3DItemOverlayUIsHandler(Floating3DItemOverlayUIsHandler* handler) {
    _floating3DItemOverlayUIsHandler = engine::Ref<Floating3DItemOverlayUIsHandler>(handler);
}

// The first element found for a type keeps its place. A later one stays out of the map and cannot
// be opened by type, although Initialize still initialises it, since it works through the
// collected lists and not the maps.
template <class Element, class Type>
void UIManager::Register(std::map<Type, engine::Ref<Element>>& map, Element& element, Type type) {
    if (map.contains(type)) {
        engine::Log::Error("UIManager: a second element of type " + std::string(ToString(type)) + " ('" +
                           element.gameObject().Name() + "') is ignored");
        return;
    }
    map.emplace(type, engine::Ref<Element>(element));
}

// Null covers two cases: the type was never registered, or its Ref no longer yields an element.
// Both are logged here, so callers only need to skip their change; family is used just for the
// message.
template <class Element, class Type>
Element* UIManager::Find(const std::map<Type, engine::Ref<Element>>& map, Type type,
                         const char* family) const {
    auto it = map.find(type);
    Element* element = it == map.end() ? nullptr : it->second.get();
    if (!element)
        engine::Log::Error(std::string("UIManager: no ") + family + " of type " +
                           std::string(ToString(type)));
    return element;
}

void UIManager::Initialize() {
    // Set before any element is initialised, so that code run from OnInitialize can already reach
    // the manager through Instance().
    _instance = this;
    _activePanelType.reset();
    _activePopupType.reset();
    _activeOverlayTypes.clear();

    const engine::GameObject& root = gameObject();
    const auto panels = root.GetComponentsInChildren<PanelUI>(true);
    const auto popups = root.GetComponentsInChildren<PopupUI>(true);
    // Not const like the other lists, because a stage outside the root adds its overlays below. A
    // stage under the root has been searched already, and adding its overlays again would report
    // each as a duplicate.
    auto overlays = root.GetComponentsInChildren<OverlayUI>(true);
    // The bubble stage is in world space, outside the canvas; its overlays are registered with the rest.
    if (const Floating3DItemOverlayUIsHandler* stage = _floating3DItemOverlayUIsHandler.get();
        stage && !stage->transform().IsChildOf(root.transform()))
        for (OverlayUI* overlay : stage->gameObject().GetComponentsInChildren<OverlayUI>(true))
            overlays.push_back(overlay);
    const auto transitions = root.GetComponentsInChildren<TransitionParticleUI>(true);
    for (PanelUI* panel : panels) Register(_panels, *panel, panel->PanelType());
    for (PopupUI* popup : popups) Register(_popups, *popup, popup->PopupType());
    for (OverlayUI* overlay : overlays) Register(_overlays, *overlay, overlay->OverlayType());
    for (TransitionParticleUI* transition : transitions)
        Register(_transitions, *transition, transition->TransitionType());

    // A separate pass after all registration, so an element's OnInitialize can look up any other
    // element whatever their order in the tree.
    for (PanelUI* panel : panels) panel->Initialize();
    for (PopupUI* popup : popups) popup->Initialize();
    for (OverlayUI* overlay : overlays) overlay->Initialize();
    for (TransitionParticleUI* transition : transitions) transition->Initialize();

    ChangePanel(_startPanel);
    if (Floating3DItemOverlayUIsHandler* handler = _floating3DItemOverlayUIsHandler.get())
        handler->Initialize();
}

void UIManager::OnDestroy() {
    // If another manager has been initialised since, the static state belongs to that one and must
    // survive this object's destruction.
    if (_instance != this) return;
    _instance = nullptr;
    _activePanelType.reset();
    _activePopupType.reset();
    _activeOverlayTypes.clear();
}

// The new panel is looked up before the old one is closed, so an unknown type leaves the current
// panel open. Asking for the panel that is already active closes and reopens it.
void UIManager::ChangePanel(PanelTypes panelType, Action onComplete) {
    if (PanelUI* next = Find(_panels, panelType, "panel")) {
        // The at() lookup cannot miss: the active type is recorded only after Find has found it in
        // the same map. The element itself may be gone by now, hence the null check.
        if (_activePanelType)
            if (PanelUI* active = _panels.at(*_activePanelType).get()) active->Close();
        _activePanelType = panelType;
        next->Open();
    }
    if (onComplete) onComplete();
}

void UIManager::ChangeToPopup(PopupTypes popupType, const std::any& parameters, Action onComplete) {
    if (PopupUI* next = Find(_popups, popupType, "popup")) {
        if (_activePopupType)
            if (PopupUI* active = _popups.at(*_activePopupType).get()) active->Close();
        // Changed between the two calls: the closing popup's hooks still read the old type from
        // ActivePopupType(), and the opening popup's hooks read the new one.
        _activePopupType = popupType;
        next->Open(parameters);
    }
    if (onComplete) onComplete();
}

void UIManager::CloseCurrentPopup(Action onComplete) {
    if (_activePopupType) {
        PopupUI* active = _popups.at(*_activePopupType).get();
        // Cleared before Close, so a closing hook that calls this method again finds nothing to
        // close, and a popup opened from such a hook does not have its type wiped afterwards.
        _activePopupType.reset();
        if (active) active->Close();
    }
    if (onComplete) onComplete();
}

void UIManager::OpenOverlay(OverlayTypes overlayType, Action onComplete) {
    if (!IsOverlayOpen(overlayType)) {
        if (OverlayUI* overlay = Find(_overlays, overlayType, "overlay")) {
            // Listed before Open, so an overlay that closes itself from its opening hooks is found
            // by CloseOverlay.
            _activeOverlayTypes.push_back(overlayType);
            overlay->Open();
        }
    }
    if (onComplete) onComplete();
}

void UIManager::CloseOverlay(OverlayTypes overlayType, Action onComplete) {
    auto it = std::find(_activeOverlayTypes.begin(), _activeOverlayTypes.end(), overlayType);
    if (it != _activeOverlayTypes.end()) {
        // Erasing keeps the opening order of the rest: closing the second of three leaves the
        // first and third. It comes before Close, so a nested request for the same overlay does
        // nothing.
        _activeOverlayTypes.erase(it);
        if (OverlayUI* overlay = _overlays.at(overlayType).get()) overlay->Close();
    }
    if (onComplete) onComplete();
}

bool UIManager::IsOverlayOpen(OverlayTypes overlayType) const {
    return std::find(_activeOverlayTypes.begin(), _activeOverlayTypes.end(), overlayType) !=
           _activeOverlayTypes.end();
}

// Unlike Find, a missing transition is not logged, so callers can use this to test for one.
TransitionParticleUI* UIManager::GetTransition(TransitionParticleTypes transitionType) const {
    auto it = _transitions.find(transitionType);
    return it == _transitions.end() ? nullptr : it->second.get();
}

void UIManager::ShowTransition(TransitionParticleTypes transitionType) {
    // Every negative value counts as a request for a random pick, not just kRandomTransition. A
    // type listed twice among the defaults takes up two of the indices drawn from.
    if (static_cast<int>(transitionType) < 0) {
        if (_defaultTransitions.empty()) {
            engine::Log::Error("UIManager: no default transitions to pick from");
            return;
        }
        transitionType = _defaultTransitions[static_cast<size_t>(
            world().Random().Range(0, static_cast<int>(_defaultTransitions.size())))];
    }
    TransitionParticleUI* transition = Find(_transitions, transitionType, "transition");
    if (transition && !transition->IsOpen()) transition->Open();
}

void UIManager::ShowFeedBackText(const std::string& message) {
    // The text and the animator are checked separately, so with just one of them set that half
    // still works.
    if (engine::Text* text = _feedbackText.get()) text->SetText(message);
    if (engine::Animator* animator = _feedbackAnimator.get()) animator->SetTrigger("Show");
}

}  // namespace tidepool::ui

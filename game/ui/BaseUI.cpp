/*
 * Guards a screen's one-time set-up and its open and close transitions, running hooks around each
 * activation change.
 */
#include "game/ui/BaseUI.h"

#include "engine/core/GameObject.h"

namespace tidepool::ui {

void BaseUI::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    OnInitialize();
}

void BaseUI::Open(const std::any& parameters) {
    if (_isOpen) return;
    // Set before the hooks, so a nested Open call returns at once.
    _isOpen = true;
    OnBeforeOpen(parameters);
    gameObject().SetActive(true);
    OnAfterOpen(parameters);
    Opened.Raise();
}

void BaseUI::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    OnBeforeClose();
    gameObject().SetActive(false);
    OnAfterClose();
    Closed.Raise();
}

}  // namespace tidepool::ui

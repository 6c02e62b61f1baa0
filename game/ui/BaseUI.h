#pragma once

#include <any>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace tidepool::ui {

// The base of every UI element (panels, popups, overlays, transitions). An element is initialised once and
// then opened and closed any number of times. Open runs OnBeforeOpen while the object is still inactive,
// activates it, then runs OnAfterOpen; Close runs OnBeforeClose, deactivates it, then OnAfterClose. Elements
// subscribe to the game's events in OnBeforeOpen and drop them in OnBeforeClose, so a closed element hears
// nothing. Open parameters are whatever the opener passes (a bool for the level-end popup, a variant
// template's name for the rewarded-option popup), empty for none.
class BaseUI : public engine::Behaviour {
public:
    engine::Event<> Opened;
    engine::Event<> Closed;

    bool IsOpen() const { return _isOpen; }
    bool IsInitialized() const { return _isInitialized; }

    void Initialize();
    void Open(const std::any& parameters = {});
    void Close();

protected:
    virtual void OnInitialize() {}
    virtual void OnBeforeOpen(const std::any& parameters) = 0;
    virtual void OnAfterOpen(const std::any& parameters) = 0;
    virtual void OnBeforeClose() = 0;
    virtual void OnAfterClose() = 0;

private:
    bool _isOpen = false;
    bool _isInitialized = false;
};

// The families: each element carries the type it is registered under.
template <class TypeEnum>
class TypedUI : public BaseUI {
public:
    using Type = TypeEnum;
    Type ElementType() const { return _type; }

protected:
    explicit TypedUI(Type type) : _type(type) {}

private:
    Type _type;
};

}  // namespace tidepool::ui

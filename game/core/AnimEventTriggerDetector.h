#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace tidepool::core {

// Relays the animation events of the animator on its object to code elsewhere. Clips call it by handler
// name: "OnAnimEvent" with a key ("OpeningFinished") or "OnAnimEventNonParam" without one.
class AnimEventTriggerDetector final : public engine::Behaviour {
public:
    static constexpr std::string_view kKeyedHandler = "OnAnimEvent";
    static constexpr std::string_view kPlainHandler = "OnAnimEventNonParam";

    engine::Event<const std::string&> AnimEventOccured;
    engine::Event<> AnimEventOccuredNonParam;

    void OnAnimEvent(const std::string& eventKey) { AnimEventOccured.Raise(eventKey); }
    void OnAnimEventNonParam() { AnimEventOccuredNonParam.Raise(); }

    void OnAnimationEvent(std::string_view handlerName, std::string_view key) override {
        if (handlerName == kKeyedHandler)
            OnAnimEvent(std::string(key));
        else if (handlerName == kPlainHandler)
            OnAnimEventNonParam();
    }
};

}  // namespace tidepool::core

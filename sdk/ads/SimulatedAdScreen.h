#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"

namespace tidepool::engine {
class GameObject;
class Scene;
}  // namespace tidepool::engine

namespace tidepool::sdk {

// The full-screen ad as a person sees it: a canvas over everything else, a dark backdrop that takes every
// touch meant for the game (a tap on it is a click on the ad), a line naming the ad, and a close button in
// the top right corner. The renderer draws it like any canvas; headless it is still there, so bots wait for
// it to go as players do (`OnScreen`).
class SimulatedAdScreen final : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;

    // Builds the screen on its own root object in the scene; onClose runs when the close button is clicked,
    // onClick when the ad itself is.
    static SimulatedAdScreen& Show(engine::Scene& scene, const std::string& title,
                                   std::function<void()> onClose, std::function<void()> onClick);

    // Whether an ad covers the screen now: what a player who waits for it to go sees.
    static bool OnScreen() { return _onScreen > 0; }

protected:
    void OnEnable() override { ++_onScreen; }
    void OnDisable() override { --_onScreen; }

private:
    inline static int _onScreen = 0;
    engine::Subscription _closeClicked;
    engine::Subscription _adClicked;
};

}  // namespace tidepool::sdk

/*
 * Queues answers on the world's dispatcher, wrapped so that they do nothing once this object is
 * destroyed.
 */
#include "sdk/common/SdkCallbacks.h"

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

namespace tidepool::sdk {

SdkCallbacks::SdkCallbacks(engine::World& world)
    : _dispatcher(world.System<engine::MainThreadDispatcher>()) {}

void SdkCallbacks::Post(std::function<void()> work) {
    PostAfter(0.0, std::move(work));
}

void SdkCallbacks::PostAfter(double realSeconds, std::function<void()> work) {
    _dispatcher.PostAfter(realSeconds, Guarded(std::move(work)));
}

std::function<void()> SdkCallbacks::Guarded(std::function<void()> work) const {
    // A weak pointer is captured because a shared one would keep the token alive and the check
    // would never fail.
    std::weak_ptr<int> alive = _alive;
    return [alive, work = std::move(work)] {
        if (!alive.expired()) work();
    };
}

}  // namespace tidepool::sdk

#include "sdk/common/SdkCallbacks.h"

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

namespace tidepool::sdk {

SdkCallbacks::SdkCallbacks(engine::World& world) : _dispatcher(world.System<engine::MainThreadDispatcher>()) {}

void SdkCallbacks::Post(std::function<void()> work) { PostAfter(0.0, std::move(work)); }

void SdkCallbacks::PostAfter(double realSeconds, std::function<void()> work) {
    std::weak_ptr<int> alive = _alive;
    _dispatcher.PostAfter(realSeconds, [alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

}  // namespace tidepool::sdk

#pragma once

#include <functional>
#include <memory>

namespace tidepool::engine {
class MainThreadDispatcher;
class World;
}  // namespace tidepool::engine

namespace tidepool::sdk {

// How a stand-in answers: on the main thread, through the world's dispatcher, now or after some real time —
// and never after the stand-in itself has gone, so a late answer cannot reach a service that died with it.
class SdkCallbacks {
public:
    explicit SdkCallbacks(engine::World& world);
    SdkCallbacks(const SdkCallbacks&) = delete;
    SdkCallbacks& operator=(const SdkCallbacks&) = delete;

    // Any thread.
    void Post(std::function<void()> work);
    void PostAfter(double realSeconds, std::function<void()> work);
    // The work, made to do nothing once the stand-in has gone (for handlers the stand-in hands out, such as
    // a button's click).
    std::function<void()> Guarded(std::function<void()> work) const;

private:
    engine::MainThreadDispatcher& _dispatcher;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tidepool::sdk

#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "sdk/haptics/Haptics.h"

namespace tidepool::core {

// The assets host: an object of the start-up scene that lives for the whole run. It carries the phone's
// haptics and hosts the haptic timers, which therefore never die with a mini-game.
class AssetsManager final : public engine::Behaviour {
public:
    explicit AssetsManager(std::unique_ptr<sdk::Haptics> haptics) : _haptics(std::move(haptics)) {}

    // Published by the scene root at start-up.
    static AssetsManager* Instance() { return _instance; }
    void Publish() { _instance = this; }

    sdk::Haptics* Haptics() const { return _haptics.get(); }

protected:
    void OnDestroy() override;

private:
    inline static AssetsManager* _instance = nullptr;
    std::unique_ptr<sdk::Haptics> _haptics;
};

}  // namespace tidepool::core

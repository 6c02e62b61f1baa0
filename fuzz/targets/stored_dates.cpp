// The dates the game keeps in the settings store and reads back at every start: the services layer's last
// session date and the remote configuration's last login. A store edited, corrupted or written by another
// version can hold any text there.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "fuzz/FuzzInput.h"
#include "remote_config/RCManager.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "services/SessionCounter.h"

using namespace tidepool;

namespace {

class FixedUtcClock final : public services::UtcClock {
public:
    TimePoint Now() const override { return TimePoint(std::chrono::hours(24 * 365 * 55)); }
};

// One manager for every input: reading the last login needs only the store it was given.
struct LoginReader {
    engine::MemorySettingsStore store;
    engine::World world;
    remote_config::RCManager* manager;
    remote_config::RCClientSetup setup{{}, {}};

    LoginReader() {
        auto client = std::make_unique<sdk::RemoteConfigClient>(std::make_unique<sdk::JsonFileTransport>(
            world.System<engine::MainThreadDispatcher>(), "/nonexistent"));
        manager = &world.MainScene().CreateGameObject("Conveyo").AddComponent<remote_config::RCManager>(
            std::move(client), store);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));

    engine::MemorySettingsStore sessions;
    sessions.SetString(services::SessionCounter::LastSessionDateKey, text);
    const FixedUtcClock clock;
    services::SessionCounter(sessions, clock).DayCountCalculation();

    // Never destroyed: it lives as long as the process.
    static LoginReader& login = *new LoginReader;
    login.store.SetString(remote_config::RCManager::kLastLoginKey, text);
    login.manager->OverrideAttributes(login.setup);
    return 0;
}

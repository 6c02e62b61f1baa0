// The remote-configuration answer taken all the way at start-up: the client parses it, the manager adopts
// it and RCClientSetup applies every rule (level order, bubble and tutorial lists, counts, ad gaps and
// switches) to the game configuration and the ad layer.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "fuzz/FuzzInput.h"
#include "remote_config/RCManager.h"

using namespace tidepool;

namespace {

// Answers every fetch with the input, on the main thread as a real transport does.
class InputTransport final : public sdk::RemoteConfigTransport {
public:
    InputTransport(engine::MainThreadDispatcher& dispatcher, std::string answer)
        : _dispatcher(dispatcher), _answer(std::move(answer)) {}
    void Fetch(std::string, Completion completion) override {
        _dispatcher.Post([completion = std::move(completion), answer = _answer] {
            completion({.ok = true, .body = answer, .error = {}});
        });
    }
    std::string Describe() const override { return "fuzz input"; }

private:
    engine::MainThreadDispatcher& _dispatcher;
    std::string _answer;
};

// The services layer's side of the rules, as the facade wires it.
remote_config::ServicesBridge Services() {
    remote_config::ServicesBridge bridge;
    bridge.setInterstitialParameters = [](std::vector<int>) {};
    bridge.setRewardedVideoParameters = [](std::vector<int>) {};
    bridge.setMopubStatus = [](bool) {};
    bridge.restartAds = [] {};
    bridge.sendAnalyticsEvent = [](const std::string&, const remote_config::ServicesBridge::Parameters&) {};
    bridge.sendAppTrackingEvent = [](const std::string&, const remote_config::ServicesBridge::Parameters&) {};
    bridge.remoteConfigToken = [] { return std::optional<std::string>("token"); };
    bridge.applicationVersion = [] { return std::string("1.0"); };
    return bridge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::MemorySettingsStore store;
    engine::World world;
    auto client = std::make_unique<sdk::RemoteConfigClient>(std::make_unique<InputTransport>(
        world.System<engine::MainThreadDispatcher>(), std::string(fuzz::Text(data, size))));
    engine::GameObject& conveyo = world.MainScene().CreateGameObject("Conveyo");
    auto& manager = conveyo.AddComponent<remote_config::RCManager>(std::move(client), store);
    manager.Initialize(std::make_unique<remote_config::RCClientSetup>(
        remote_config::UserAttributes{}, remote_config::AppAttributes{}, Services()));
    // Start-up never waits for the settings longer than the acceptable delay (2 s of real time).
    for (int frame = 0; frame < 180 && !remote_config::RCManager::IsFetchingCompleted(); ++frame)
        world.Frame();
    if (!remote_config::RCManager::IsFetchingCompleted()) std::abort();
    return 0;  // the world takes the manager, which resets the configuration it applied
}

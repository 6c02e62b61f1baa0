#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/GameConfig.h"
#include "remote_config/RCDefaultValues.h"
#include "remote_config/RCManager.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::remote_config::test {

// Everything the settings asked of the services layer, in order.
struct RecordedServices {
    std::vector<std::vector<int>> interstitialGaps;
    std::vector<std::vector<int>> rewardedGaps;
    std::vector<bool> mopubStatus;
    int restarts = 0;
    std::vector<std::pair<std::string, ServicesBridge::Parameters>> analytics;
    std::vector<std::pair<std::string, ServicesBridge::Parameters>> attribution;
};

// A start-up scene's remote configuration on the virtual clock: a memory store and a data folder that outlive
// each run (so a second run is the next session on the same device), an answer file, and services hooks that
// record what they are asked.
class RemoteConfigFixture : public ::testing::Test {
protected:
    RemoteConfigFixture() {
        _completions = RCManager::FetchingCompleted.Subscribe([this](bool fresh) {
            completions.push_back({fresh, world ? world->Time().RealtimeExact() : -1.0});
        });
    }
    ~RemoteConfigFixture() override {
        world.reset();  // the manager resets the package's statics and the game configuration
        core::GameConfig::ResetToDefaults();
    }

    static std::string Answer(const nlohmann::json& settings, const std::string& assignmentId = "group-1") {
        return nlohmann::json{{"assignmentId", assignmentId}, {"settings", settings}}.dump();
    }
    static std::string Quoted(const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "\"" : ",\"") + item + "\"";
        return text;
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteAnswer(const nlohmann::json& settings, const std::string& assignmentId = "group-1") {
        Write(answerFile, Answer(settings, assignmentId));
    }
    // As if an earlier session had fetched this configuration and stored its ID.
    void WriteStored(const nlohmann::json& settings, const std::string& configId) {
        Write(dataFolder / sdk::RemoteConfigClient::kCacheFile, Answer(settings, "stored-group"));
        store.SetString(RCManager::kConfigIdKey, configId);
    }
    int RequestCount() const {
        std::ifstream in(dataFolder / sdk::RemoteConfigClient::kJournalFile);
        std::string line;
        int count = 0;
        while (std::getline(in, line)) count += line.find("\"event\":\"request\"") != std::string::npos;
        return count;
    }

    ServicesBridge RecordingBridge() {
        ServicesBridge bridge;
        bridge.setInterstitialParameters = [this](std::vector<int> gaps) {
            services.interstitialGaps.push_back(gaps);
        };
        bridge.setRewardedVideoParameters = [this](std::vector<int> gaps) {
            services.rewardedGaps.push_back(gaps);
        };
        bridge.setMopubStatus = [this](bool enabled) { services.mopubStatus.push_back(enabled); };
        bridge.restartAds = [this] { ++services.restarts; };
        bridge.sendAnalyticsEvent = [this](const std::string& name,
                                           const ServicesBridge::Parameters& parameters) {
            services.analytics.push_back({name, parameters});
        };
        bridge.sendAppTrackingEvent = [this](const std::string& token,
                                             const ServicesBridge::Parameters& parameters) {
            services.attribution.push_back({token, parameters});
        };
        bridge.remoteConfigToken = [] { return std::optional<std::string>("rc-token"); };
        bridge.applicationVersion = [] { return std::string("1.2.3"); };
        return bridge;
    }

    using MakeTransport =
        std::function<std::unique_ptr<sdk::RemoteConfigTransport>(engine::MainThreadDispatcher&)>;

    // A new run: a fresh world whose "Conveyo" object carries the manager.
    RCManager& NewRun(const MakeTransport& makeTransport, RCManager::Settings settings = {}) {
        world.reset();
        completions.clear();
        world = std::make_unique<engine::World>();
        auto client = std::make_unique<sdk::RemoteConfigClient>(
            makeTransport(world->System<engine::MainThreadDispatcher>()), dataFolder);
        engine::GameObject& conveyo = world->MainScene().CreateGameObject("Conveyo");
        manager = &conveyo.AddComponent<RCManager>(std::move(client), store, std::move(settings));
        return *manager;
    }
    // A run fetching from the answer file.
    RCManager& NewRun(sdk::JsonFileTransport::Simulation simulation = {}, RCManager::Settings settings = {}) {
        return NewRun(
            [&](engine::MainThreadDispatcher& dispatcher) {
                return std::make_unique<sdk::JsonFileTransport>(dispatcher, answerFile, simulation);
            },
            std::move(settings));
    }
    // What the services facade does at start: a set-up with empty attributes, handed to the manager.
    void Initialize() {
        auto clientSetup =
            std::make_unique<RCClientSetup>(UserAttributes{}, AppAttributes{}, RecordingBridge());
        setup = clientSetup.get();
        manager->Initialize(std::move(clientSetup));
    }
    void RunUntil(double realSeconds) { world->RunFor(realSeconds - world->Time().RealtimeExact()); }

    engine::MemorySettingsStore store;
    engine::test::TempFolder folder;
    std::filesystem::path answerFile = folder.Path() / "answer.json";
    std::filesystem::path dataFolder = folder.Path() / "data";
    RecordedServices services;
    std::vector<std::pair<bool, double>> completions;  // each FetchingCompleted: its value and real time
    std::unique_ptr<engine::World> world;
    RCManager* manager = nullptr;
    RCClientSetup* setup = nullptr;

private:
    engine::Subscription _completions;
};

}  // namespace tidepool::remote_config::test

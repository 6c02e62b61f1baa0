#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/storage/SettingsStore.h"
#include "remote_config/RCClientSetup.h"
#include "sdk/remote_config/RemoteConfigClient.h"

namespace tidepool::remote_config {

// Obtains the game's remote settings from the remote-configuration client, decides whether the freshly
// fetched configuration or the one left from the previous session is used, keeps the A/B variant's config ID
// across sessions, and announces the end of every fetch through FetchingCompleted. The game starts its
// managers on the first FetchingCompleted, so start-up never waits longer than the acceptable delay (2 s of
// the world's real time); an answer after that is stored for the next session and does not change the running
// one.
//
// One object in the start-up scene, beside the services facade, which calls Initialize once and InGameFetch
// at every new session. The client and the key/value store are handed in when the component is added:
//   gameObject.AddComponent<RCManager>(std::move(client), store);
// The static state (CurrentConfig, the config IDs, IsFetchingCompleted), the loaded RCDefaultValues and the
// GameConfig record are reset when the manager is destroyed, so each world starts fresh.
class RCManager final : public engine::Behaviour {
public:
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    // The fields set in the scene, with their built-in values.
    struct Settings {
        int tryFetchingAgainOnFailCount = 5;               // repeats of a failed fetch in the whole run
        float acceptableDelayTimeForFetchingConfig = 2.f;  // seconds of real time start-up waits
        bool setDefaultOrCachedOnStartAlways = true;       // apply stored or default settings at once
        std::string customEnvironmentID{};                 // passed to the client before every fetch if set
        UtcClock utcNow = [] { return std::chrono::system_clock::now(); };
    };

    static constexpr std::string_view kConfigIdKey = "BIVARIX_ConfigID";
    static constexpr std::string_view kLastLoginKey = "BIVARIX_LastLogin";

    RCManager(std::unique_ptr<sdk::RemoteConfigClient> client, engine::SettingsStore& store,
              Settings settings);
    RCManager(std::unique_ptr<sdk::RemoteConfigClient> client, engine::SettingsStore& store)
        : RCManager(std::move(client), store, Settings{}) {}

    // Called once, at start, by the services facade. A second call is logged and ignored.
    void Initialize(std::unique_ptr<RCClientSetup> clientSetup);
    // A further fetch at a new session; the attributes keep the values set at start-up.
    void InGameFetch();

    // Fired when a fetch ends: true only if a fresh configuration was adopted within the acceptable delay.
    inline static engine::Event<bool> FetchingCompleted;

    // Reads of the configuration in use; the caller's default when none is in use or the key is absent.
    static std::string GetStringSetting(std::string_view key, std::string_view defaultValue);
    static int GetIntSetting(std::string_view key, int defaultValue);
    static float GetFloatSetting(std::string_view key, float defaultValue);
    static bool GetBoolSetting(std::string_view key, bool defaultValue);
    static std::int64_t GetLongSetting(std::string_view key, std::int64_t defaultValue);

    // The configuration in use, or null. It is the snapshot adopted at start or from an answer that came in
    // time; a later answer replaces the client's configuration but not this one until it is adopted.
    static const std::shared_ptr<const sdk::RemoteConfiguration>& CurrentConfig() { return _currentConfig; }
    static const std::string& InCacheConfigId() { return _inCacheConfigId; }
    static const std::string& UsingConfigId() { return _usingConfigId; }
    static bool IsFetchingCompleted() { return _isFetchingCompleted; }
    static void ResetStatics();

    // Runs `action` now if `condition` holds, else as soon as it holds (tested once a frame).
    void DoAfterCondition(std::function<bool()> condition, std::function<void()> action);
    // Starts the adoption routine: waits until the client is initialised and one physics step, then `action`.
    engine::RoutineHandle WaitWhileConditionAndDo(std::function<void()> action);

    // Steps of the start-up sequence.
    void OverrideAttributes(RCClientSetup& clientSetup);
    void SaveLastLogin();
    void SaveConfigID();

    sdk::RemoteConfigClient& Client() { return *_client; }
    int TryCount() const { return _tryCount; }

protected:
    void OnDestroy() override;

private:
    void StartUpContinuation();
    void StartDelayTracker();
    void SubscribeFetchCompleted();
    void UnsubscribeFetchCompleted();
    void OnFetchCompleted(const sdk::ConfigResponse& response);
    void EndFailedFetch();
    void AdoptFetchedConfiguration();
    int DaysSinceLastLogin() const;

    inline static std::shared_ptr<const sdk::RemoteConfiguration> _currentConfig;
    inline static std::string _inCacheConfigId;
    inline static std::string _usingConfigId;
    inline static bool _isFetchingCompleted = false;
    inline static const RCManager* _staticsOwner = nullptr;

    // Declared first so that it dies last: the subscriptions below point into its event.
    std::unique_ptr<sdk::RemoteConfigClient> _client;
    engine::SettingsStore& _store;
    Settings _settings;
    std::unique_ptr<RCClientSetup> _clientSetup;

    std::function<void()> _fetchConfigs;
    std::function<void(bool isApplyOnStart)> _applySettings;
    std::function<bool()> _isRemoteConfigInited = [] { return false; };
    bool _isFirstSession = false;
    int _tryCount = 0;
    bool _configUpdated = false;
    bool _delayed = false;
    bool _isAppStartFetch = true;
    bool _anythingApplied = false;
    // Every adoption routine started and not yet finished: an answer heard twice starts two.
    std::vector<engine::RoutineHandle> _adoptionRoutines;

    engine::Subscription _ownCompletion;
    // Counted like the client's handler list: one entry per subscription, each unsubscription drops one.
    std::deque<engine::Subscription> _fetchCompletedSubscriptions;
};

}  // namespace tidepool::remote_config

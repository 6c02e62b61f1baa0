#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "sdk/remote_config/RemoteConfigTransport.h"
#include "sdk/remote_config/RemoteConfiguration.h"

namespace tidepool::sdk {

enum class ConfigRequestStatus { None, Failed, Success, Pending };

// Where the values of the application configuration came from. The caller may also set its own marker.
enum ConfigOrigin : int { kOriginDefault = 0, kOriginCached = 1, kOriginRemote = 2 };

struct ConfigResponse {
    int requestOrigin = kOriginDefault;
    ConfigRequestStatus status = ConfigRequestStatus::None;
};

// The stand-in for the engine's remote-configuration service client: it keeps the last fetched
// configuration (with its assignment ID) across runs, fetches a new one with the caller's user and
// application attributes, and tells its subscribers on the main thread when each fetch has ended.
//
// Kept across runs, when a data folder is given:
//   <data>/sdk/remote_config_cache.json  the last configuration fetched, in the answer format, replaced
//                                        atomically after every successful fetch and read by Initialize;
//   <data>/sdk/remote_config.jsonl       one JSON line per request (what would have been sent) and per
//                                        answer (status, assignment ID, error), for a person to read.
// Without a data folder nothing is kept and a new run starts as a device that never fetched. Nothing sent
// here is secret; the journal carries the attributes as they are.
//
// Main thread only; the transport brings answers back to it.
class RemoteConfigClient {
public:
    static constexpr std::string_view kCacheFile = "sdk/remote_config_cache.json";
    static constexpr std::string_view kJournalFile = "sdk/remote_config.jsonl";

    RemoteConfigClient(std::unique_ptr<RemoteConfigTransport> transport,
                       std::filesystem::path dataFolder = {});
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    // Loads the stored configuration; IsInitialized is true once it returns. A missing or unreadable store
    // leaves the client as on a device that never fetched (an unreadable one is logged).
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    // The application configuration: the last one fetched (this run or, through the store, an earlier one),
    // else an empty one whose assignment ID is empty. Never null.
    const std::shared_ptr<const RemoteConfiguration>& AppConfig() const { return _appConfig; }
    int AppConfigOrigin() const { return _origin; }
    void SetAppConfigOrigin(int origin) { _origin = origin; }

    // Sent with every later fetch; empty means the service's default environment.
    void SetEnvironmentID(std::string environmentId) { _environmentId = std::move(environmentId); }

    // Starts one fetch. The attributes go to the service as they are (JSON objects, member order kept).
    void FetchConfigs(const nlohmann::ordered_json& userAttributes,
                      const nlohmann::ordered_json& appAttributes);

    // Raised once per answer, on the main thread, after the application configuration has been replaced
    // on success.
    engine::Event<const ConfigResponse&> FetchCompleted;

private:
    void OnAnswer(TransportAnswer answer);
    void StoreConfiguration();
    void Journal(nlohmann::ordered_json line);

    std::unique_ptr<RemoteConfigTransport> _transport;
    std::filesystem::path _dataFolder;
    std::shared_ptr<const RemoteConfiguration> _appConfig = std::make_shared<RemoteConfiguration>();
    std::string _environmentId;
    int _origin = kOriginDefault;
    bool _initialized = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tidepool::sdk

/*
 * Keeps the current remote configuration and replaces it when a fetch brings a usable one.
 * Initialize may load an earlier configuration from disk; FetchConfigs sends the attributes
 * through the transport, and OnAnswer parses the reply, swaps the configuration, stores it and
 * raises FetchCompleted. A failed fetch leaves the previous configuration and its origin in place.
 * With a data folder, requests and answers are also appended to a journal; disk errors there or in
 * the store are logged and do not fail the fetch.
 */
#include "sdk/remote_config/RemoteConfigClient.h"

#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace tidepool::sdk {
namespace {

std::string_view ToString(ConfigRequestStatus status) {
    switch (status) {
        case ConfigRequestStatus::None:
            return "None";
        case ConfigRequestStatus::Failed:
            return "Failed";
        case ConfigRequestStatus::Success:
            return "Success";
        case ConfigRequestStatus::Pending:
            return "Pending";
    }
    return "None";
}

}  // namespace

RemoteConfigClient::RemoteConfigClient(std::unique_ptr<RemoteConfigTransport> transport,
                                       std::filesystem::path dataFolder)
    : _transport(std::move(transport)), _dataFolder(std::move(dataFolder)) {}

// Declared out of line so the transport (and any worker it still runs) is gone before the event.
RemoteConfigClient::~RemoteConfigClient() {
    _transport.reset();
}

void RemoteConfigClient::Initialize() {
    if (!_dataFolder.empty()) {
        const std::filesystem::path file = _dataFolder / kCacheFile;
        // The error_code overload keeps a missing file from throwing. A first run has no file, so
        // that case passes without a log line.
        std::error_code missing;
        const auto size = std::filesystem::file_size(file, missing);
        // The size is checked before reading, so an oversized file is not loaded into memory.
        if (!missing && size > RemoteConfiguration::kMaxAnswerBytes) {
            engine::Log::Warning("RemoteConfig - the stored configuration " + file.string() +
                                 " is too large; starting without one");
        } else if (!missing) {
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            // Configuration and origin change together, and only after a successful parse;
            // otherwise the empty configuration and the default origin remain.
            if (auto stored = RemoteConfiguration::Parse(text, error)) {
                _appConfig = std::move(stored);
                _origin = kOriginCached;
            } else {
                engine::Log::Warning("RemoteConfig - the stored configuration " + file.string() +
                                     " is unusable (" + error + "); starting without one");
            }
        }
    }
    // Set on every path, because an absent or unusable store is still a finished initialization.
    _initialized = true;
}

void RemoteConfigClient::FetchConfigs(const nlohmann::ordered_json& userAttributes,
                                      const nlohmann::ordered_json& appAttributes) {
    nlohmann::ordered_json request;
    request["userAttributes"] = userAttributes;
    request["appAttributes"] = appAttributes;
    // The member is left out altogether when no environment was set, rather than sent as an empty
    // string.
    if (!_environmentId.empty()) request["environmentId"] = _environmentId;

    nlohmann::ordered_json line;
    line["event"] = "request";
    line["to"] = _transport->Describe();
    line["request"] = request;
    // Written before the fetch starts, so the request line precedes its answer and is there even
    // if no answer arrives.
    Journal(std::move(line));

    std::weak_ptr<int> alive = _alive;
    // The raw this pointer is used only after the weak reference locks, so an answer that arrives
    // once the client is gone is ignored.
    _transport->Fetch(request.dump(), [this, alive](TransportAnswer answer) {
        if (alive.lock()) OnAnswer(std::move(answer));
    });
}

void RemoteConfigClient::OnAnswer(TransportAnswer answer) {
    // Starts as the transport's error. If the transport succeeded but the body does not parse,
    // Parse supplies the reason instead, so both kinds of failure meet below as a null fetched.
    std::string error = answer.error;
    std::shared_ptr<const RemoteConfiguration> fetched;
    if (answer.ok) fetched = RemoteConfiguration::Parse(answer.body, error);

    ConfigResponse response;
    nlohmann::ordered_json line;
    line["event"] = "answer";
    if (fetched) {
        // Replaces the pointer, not the object: a caller that copied the earlier shared pointer
        // keeps its configuration unchanged. StoreConfiguration writes _appConfig, so it has to
        // come after this.
        _appConfig = std::move(fetched);
        _origin = kOriginRemote;
        StoreConfiguration();
        response.status = ConfigRequestStatus::Success;
        line["assignmentId"] = _appConfig->AssignmentId();
    } else {
        response.status = ConfigRequestStatus::Failed;
        line["error"] = error;
        engine::Log::Warning("RemoteConfig - fetch from " + _transport->Describe() + " failed: " + error);
    }
    // Describes the configuration now in use, not the attempt. After a failed fetch on top of a
    // stored configuration, the status is Failed and the origin is still kOriginCached.
    response.requestOrigin = _origin;
    line["status"] = ToString(response.status);
    Journal(std::move(line));
    // Raised last, so subscribers find the new configuration, its origin and the journal line
    // already in place.
    FetchCompleted.Raise(response);
}

void RemoteConfigClient::StoreConfiguration() {
    if (_dataFolder.empty()) return;
    const std::filesystem::path file = _dataFolder / kCacheFile;
    // Placed beside the final file, so the rename stays within one folder.
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::error_code error;
    // The result is not examined here: without the folder, opening the temporary file fails and is
    // reported below.
    std::filesystem::create_directories(file.parent_path(), error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << _appConfig->ToAnswer();
        // Closing flushes the buffer, so a full disk may show only now. The check must follow it,
        // or a truncated file could be renamed over a good one.
        out.close();
        if (!out) {
            engine::Log::Error("RemoteConfig - cannot write " + temporary.string() +
                               "; the configuration is kept for this run only");
            return;
        }
    }
    // Rename is atomic: a crash leaves either the old configuration or the new one, never half of one.
    std::filesystem::rename(temporary, file, error);
    if (error)
        engine::Log::Error("RemoteConfig - cannot replace " + file.string() + ": " + error.message() +
                           "; the configuration is kept for this run only");
}

// Opens the file for appending on each call and closes it on return, so a finished line does not
// sit in a buffer between events. A failure costs only the journal entry.
void RemoteConfigClient::Journal(nlohmann::ordered_json line) {
    if (_dataFolder.empty()) return;
    const std::filesystem::path file = _dataFolder / kJournalFile;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // Error texts may quote bytes a server sent; invalid UTF-8 is replaced rather than thrown on.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out) engine::Log::Warning("RemoteConfig - cannot append to " + file.string());
}

}  // namespace tidepool::sdk

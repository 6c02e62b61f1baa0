#pragma once

#include <filesystem>
#include <memory>

#include "sdk/remote_config/RemoteConfigTransport.h"

namespace tidepool::engine {
class MainThreadDispatcher;
}

namespace tidepool::sdk {

// Answers every fetch with the content of one JSON file, read at the moment of the fetch so a designer can
// edit it between fetches. The answer can be held back for a while of real time or replaced by a failure,
// to try out slow or absent networks. The file is capped at the answer size the client accepts.
class JsonFileTransport final : public RemoteConfigTransport {
public:
    struct Simulation {
        double delaySeconds = 0;      // real time between the fetch and its answer
        int failingFetches = 0;       // this many fetches fail first, then the file answers
        bool failEveryFetch = false;  // no fetch ever succeeds: a device without network
    };

    JsonFileTransport(engine::MainThreadDispatcher& dispatcher, std::filesystem::path file,
                      Simulation simulation);
    JsonFileTransport(engine::MainThreadDispatcher& dispatcher, std::filesystem::path file)
        : JsonFileTransport(dispatcher, std::move(file), Simulation{}) {}

    void Fetch(std::string requestBody, Completion completion) override;
    std::string Describe() const override;

private:
    TransportAnswer ReadAnswer();

    engine::MainThreadDispatcher& _dispatcher;
    std::filesystem::path _file;
    Simulation _simulation;
    int _fetchCount = 0;
    // Answers still queued when the transport dies are dropped: they hold only a weak reference to this.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tidepool::sdk

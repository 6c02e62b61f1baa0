#pragma once

#include <functional>
#include <string>

namespace tidepool::sdk {

// What a transport got back for one request: the answer text, or why there is none.
struct TransportAnswer {
    bool ok = false;
    std::string body;
    std::string error;
};

// How the remote-configuration client reaches the service. A transport sends one request body per Fetch and
// calls the completion exactly once, on the main thread (through the world's MainThreadDispatcher), and
// never after the transport itself is gone. Requests may overlap; each gets its own answer.
class RemoteConfigTransport {
public:
    using Completion = std::function<void(TransportAnswer)>;

    virtual ~RemoteConfigTransport() = default;
    virtual void Fetch(std::string requestBody, Completion completion) = 0;
    // Where the requests go, for the journal and the log ("file assets/remote_config/example.json").
    virtual std::string Describe() const = 0;

protected:
    RemoteConfigTransport() = default;
    RemoteConfigTransport(const RemoteConfigTransport&) = default;
    RemoteConfigTransport& operator=(const RemoteConfigTransport&) = default;
};

}  // namespace tidepool::sdk

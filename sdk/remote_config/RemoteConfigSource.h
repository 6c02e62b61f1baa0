#pragma once

#include <memory>
#include <string>

#include "sdk/remote_config/RemoteConfigTransport.h"

namespace tidepool::engine {
class MainThreadDispatcher;
}

namespace tidepool::sdk {

// Where the game fetches its remote settings from, as a person sets it up: a JSON answer file (the
// designers' way, with an optional simulated delay or failure) or a plain-HTTP endpoint.
//
// From the environment:
//   TIDEPOOL_REMOTE_CONFIG           a file path, or an http:// address (default: the shipped
//                                    assets/remote_config/example.json)
//   TIDEPOOL_REMOTE_CONFIG_DELAY     seconds of real time before a file answer arrives (default 0)
//   TIDEPOOL_REMOTE_CONFIG_FAILURES  how many fetches fail before the file answers, or "all" (default 0)
//   TIDEPOOL_REMOTE_CONFIG_TIMEOUT   seconds an HTTP exchange may take (default 10)
// A value that does not parse is logged and its default used.
struct RemoteConfigSource {
    std::string location;
    double delaySeconds = 0;
    int failingFetches = 0;
    bool failEveryFetch = false;
    double timeoutSeconds = 10;

    static RemoteConfigSource FromEnvironment();
    // An http:// location gives the HTTP transport, anything else the file transport. An address that does
    // not parse gives a transport whose every fetch fails with the reason, after one log line.
    std::unique_ptr<RemoteConfigTransport> MakeTransport(engine::MainThreadDispatcher& dispatcher) const;
};

}  // namespace tidepool::sdk

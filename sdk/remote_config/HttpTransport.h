#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/remote_config/HttpUrl.h"
#include "sdk/remote_config/RemoteConfigTransport.h"
#include "sdk/remote_config/RemoteConfiguration.h"

namespace tidepool::engine {
class MainThreadDispatcher;
}

namespace tidepool::sdk {

// Fetches by POSTing the request body as JSON to a plain-HTTP endpoint, each request on a worker thread of
// its own, and hands the answer to the main thread. A request fails (it is never retried here: the caller
// decides) on a refused or broken connection, a status outside 2xx, a response the reader refuses, or the
// timeout, which bounds the whole exchange from connect to the last byte. Name lookup happens before the
// timeout starts and is the resolver's own business; a numeric address never waits for it.
//
// Shutdown: the destructor wakes every worker through a pipe they all poll and joins them, so no thread or
// answer outlives the transport. The transport must die before the world whose dispatcher it was given.
class HttpTransport final : public RemoteConfigTransport {
public:
    struct Options {
        double timeoutSeconds = 10;
        size_t maxResponseBytes = RemoteConfiguration::kMaxAnswerBytes;
    };

    HttpTransport(engine::MainThreadDispatcher& dispatcher, HttpUrl url, Options options);
    HttpTransport(engine::MainThreadDispatcher& dispatcher, HttpUrl url)
        : HttpTransport(dispatcher, std::move(url), Options{}) {}
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void Fetch(std::string requestBody, Completion completion) override;
    std::string Describe() const override;

    // One POST, on the calling thread; `cancelFd` becoming readable abandons it. Public for the tests.
    static TransportAnswer Exchange(const HttpUrl& url, const std::string& body, const Options& options,
                                    int cancelFd);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinishedWorkers();

    engine::MainThreadDispatcher& _dispatcher;
    HttpUrl _url;
    Options _options;
    int _cancelPipe[2] = {-1, -1};
    std::vector<Worker> _workers;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tidepool::sdk

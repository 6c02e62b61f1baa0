/*
 * Runs the HTTP transport against real loopback sockets and checks how its answers come back to
 * the main thread. Fetch works on a worker thread and posts the answer to the world's dispatcher,
 * so a test has to run frames to receive it, which FetchOnce does. Failures come back as an answer
 * with ok false and an error text. The last two tests cover stopping early, first by destroying
 * the transport and then by signalling the file descriptor that Exchange watches.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "sdk/remote_config/HttpTransport.h"
#include "tests/sdk/remote_config/LocalHttpServer.h"

namespace tidepool::sdk {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;

// ASSERT macros need a function returning void, so a bad address is reported with EXPECT and a
// default URL lets the test go on to fail normally.
HttpUrl UrlOf(const std::string& text) {
    std::string error;
    auto url = HttpUrl::Parse(text, error);
    EXPECT_TRUE(url) << error;
    return url.value_or(HttpUrl{});
}

// Gives the lowercase hex without a prefix that a chunk-size line needs, so 15 becomes "f".
std::string Hex(size_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx", value);
    return text;
}

// Runs frames only while worker answers are waiting, so the virtual clock barely moves while the real
// sockets work; gives up after a few seconds of real time.
std::optional<TransportAnswer> FetchOnce(engine::World& world, HttpTransport& transport, std::string body) {
    std::optional<TransportAnswer> received;
    const auto mainThread = std::this_thread::get_id();
    // The callback runs inside world.Frame(), on this thread, so received needs no lock.
    transport.Fetch(std::move(body), [&](TransportAnswer answer) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        received = std::move(answer);
    });
    auto& dispatcher = world.System<engine::MainThreadDispatcher>();
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         !received && std::chrono::steady_clock::now() < until;) {
        // A frame is run only when something is queued; otherwise the thread sleeps briefly so
        // that the worker and the server can make progress.
        if (dispatcher.PendingCount() > 0)
            world.Frame();
        else
            std::this_thread::sleep_for(1ms);
    }
    return received;
}

TEST(HttpTransport, PostsTheBodyAsJsonAndHandsTheAnswerToTheMainThread) {
    engine::World world;
    const std::string answer = R"({"settings": {"ConfigID": "h"}})";
    // The same body is sent once with a Content-Length and once in chunks. It has 31 bytes, so the
    // chunked form is hex 10 (16 bytes) followed by hex f (15 bytes).
    for (const std::string& response :
         {LocalHttpServer::Response(200, answer),
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + answer.substr(0, 16) + "\r\n" +
              Hex(answer.size() - 16) + "\r\n" + answer.substr(16) + "\r\n0\r\n\r\n"}) {
        // Each pass gets its own server limited to one connection, and a transport built on that
        // server's new port.
        LocalHttpServer server(response, 1);
        HttpTransport transport(world.System<engine::MainThreadDispatcher>(), UrlOf(server.Url("/rc?v=1")));
        const auto received = FetchOnce(world, transport, R"({"appAttributes":{}})");
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->ok) << received->error;
        EXPECT_EQ(received->body, answer);

        // The server stores a request before it answers, so once the answer is here the request is
        // sure to be in the list.
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string& request = requests[0];
        EXPECT_TRUE(request.starts_with("POST /rc?v=1 HTTP/1.1\r\n")) << request;
        // The port belongs in the Host header because it is not the default 80.
        EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"),
                  std::string::npos);
        EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
        // 20 is the exact byte count of the JSON text passed to FetchOnce above.
        EXPECT_NE(request.find("\r\nContent-Length: 20\r\n"), std::string::npos);
        EXPECT_TRUE(request.ends_with("\r\n\r\n{\"appAttributes\":{}}")) << request;
    }
}

TEST(HttpTransport, FailsCleanlyOnBadStatusBadResponseRefusedConnectionAndTimeout) {
    engine::World world;
    auto& dispatcher = world.System<engine::MainThreadDispatcher>();
    {
        // The exchange itself works here, but a status of 503 still makes the answer a failure
        // that names the status.
        LocalHttpServer server(LocalHttpServer::Response(503, "busy"), 1);
        HttpTransport transport(dispatcher, UrlOf(server.Url()));
        const auto received = FetchOnce(world, transport, "{}");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->ok);
        EXPECT_NE(received->error.find("HTTP status 503"), std::string::npos) << received->error;
    }
    {
        // The head promises 50 bytes and the server closes after 5, so the transport must not pass
        // the fragment on as a body.
        LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"cut", 1);
        HttpTransport transport(dispatcher, UrlOf(server.Url()));
        const auto received = FetchOnce(world, transport, "{}");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->ok);
        EXPECT_NE(received->error.find("closed before the body"), std::string::npos) << received->error;
    }
    {
        // The response declares 5000 bytes against a cap of 1000, so it is refused on its declared
        // length.
        LocalHttpServer server(LocalHttpServer::Response(200, std::string(5000, 'x')), 1);
        HttpTransport transport(dispatcher, UrlOf(server.Url()),
                                {.timeoutSeconds = 5, .maxResponseBytes = 1000});
        const auto received = FetchOnce(world, transport, "{}");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->ok);
        EXPECT_NE(received->error.find("more than the 1000"), std::string::npos) << received->error;
    }
    {
        // A port that was free a moment ago: nobody listens there.
        int port = 0;
        { port = LocalHttpServer("", 0).Port(); }
        // The throwaway server is already destroyed and its listening socket closed, so connecting
        // to the port is refused.
        HttpTransport transport(dispatcher, UrlOf("http://127.0.0.1:" + std::to_string(port) + "/"));
        const auto received = FetchOnce(world, transport, "{}");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->ok);
        EXPECT_NE(received->error.find("cannot connect"), std::string::npos) << received->error;
    }
    {
        // The server accepts and reads but stays silent, which leaves the 0.3 s timeout as the
        // only way for this fetch to end.
        LocalHttpServer server("", 1, /*answer=*/false);
        HttpTransport transport(dispatcher, UrlOf(server.Url()), {.timeoutSeconds = 0.3});
        const auto started = std::chrono::steady_clock::now();
        const auto received = FetchOnce(world, transport, "{}");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->ok);
        EXPECT_NE(received->error.find("timed out"), std::string::npos) << received->error;
        // The bound is loose to tolerate slow machines, yet well under the server's 20 s lifetime,
        // so a close from the server cannot pass for the timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    }
}

TEST(HttpTransport, ShutdownWakesAndJoinsWorkersWithoutDeliveringTheirAnswers) {
    engine::World world;
    auto& dispatcher = world.System<engine::MainThreadDispatcher>();
    LocalHttpServer server("", 2, /*answer=*/false);
    bool called = false;
    const auto started = std::chrono::steady_clock::now();
    {
        // With a timeout of 60 s, finishing within the 10 s checked below can only come from the
        // shutdown waking the workers.
        HttpTransport transport(dispatcher, UrlOf(server.Url()), {.timeoutSeconds = 60});
        transport.Fetch("{}", [&](TransportAnswer) { called = true; });
        transport.Fetch("{}", [&](TransportAnswer) { called = true; });
        // Let the workers reach the silent server (it takes one connection at a time; the other waits in its
        // backlog) before the transport goes.
        for (const auto until = started + 5s;
             server.Requests().empty() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Frames run after the transport is gone, so an answer still queued in the dispatcher would
    // show up here.
    world.RunFrames(2);
    EXPECT_FALSE(called);
}

TEST(HttpTransport, ExchangeStopsAtOnceWhenCancelled) {
    LocalHttpServer server("", 1, /*answer=*/false);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The byte is written before the exchange starts, so the read end is readable from the outset
    // and the cancellation is already pending.
    ASSERT_EQ(::write(pipe[1], "x", 1), 1);
    // Exchange is static and runs on the calling thread, so this needs neither a dispatcher nor a
    // worker.
    const TransportAnswer answer =
        HttpTransport::Exchange(UrlOf(server.Url()), "{}", {.timeoutSeconds = 60}, pipe[0]);
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.error.find("cancelled"), std::string::npos) << answer.error;
    ::close(pipe[0]);
    ::close(pipe[1]);
}

}  // namespace
}  // namespace tidepool::sdk

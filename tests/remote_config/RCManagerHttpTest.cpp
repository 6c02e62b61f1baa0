/*
 * Runs the manager against a local HTTP server, once with a usable answer and once with a body
 * that is not JSON. NewHttpRun puts an HttpTransport under the client in place of the answer file,
 * and Initialize then starts the fetch. Two clocks are in play: the sockets take real time, while
 * the manager's time-out follows the virtual clock, which moves only when frames run.
 * PumpUntilCompleted joins the two by waiting in real time and running frames once an answer is
 * queued.
 */
#include "tests/remote_config/RemoteConfigFixture.h"

#include "engine/log/Log.h"
#include "sdk/remote_config/HttpTransport.h"
#include "tests/sdk/remote_config/LocalHttpServer.h"

namespace tidepool::remote_config::test {
namespace {

using namespace std::chrono_literals;
using core::GameConfig;
using sdk::test::LocalHttpServer;

// Fetches over real sockets from a server on 127.0.0.1. Frames run only when a worker's answer waits on the
// dispatcher (plus a few for the adoption routine), so the virtual clock stays far from the 2 s bound however
// slow the machine is.
class OverHttp : public RemoteConfigFixture {
protected:
    RCManager& NewHttpRun(const LocalHttpServer& server) {
        return NewRun(
            [&](engine::MainThreadDispatcher& dispatcher) -> std::unique_ptr<sdk::RemoteConfigTransport> {
                std::string error;
                auto url = sdk::HttpUrl::Parse(server.Url("/remote-config"), error);
                EXPECT_TRUE(url) << error;
                return std::make_unique<sdk::HttpTransport>(dispatcher, *url);
            });
    }
    void PumpUntilCompleted() {
        auto& dispatcher = world->System<engine::MainThreadDispatcher>();
        // The real-time limit turns a server that does not answer into a failed test instead of an
        // endless loop.
        for (const auto until = std::chrono::steady_clock::now() + 20s;
             completions.empty() && std::chrono::steady_clock::now() < until;) {
            if (dispatcher.PendingCount() == 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            // Six frames are 0.1 s at 60 frames per second, so even six attempts with one such
            // pass each use about 0.6 s of the 2 s.
            world->RunFrames(6);
        }
        ASSERT_FALSE(completions.empty()) << "no FetchingCompleted within 20 s of real time";
        // Ending before 1.9 s rules out the time-out as the cause of the completion, which matters
        // most where false is expected.
        EXPECT_LT(completions[0].second, 1.9);
    }
};

TEST_F(OverHttp, RemoteSettingsFetchedFromALocalServer) {
    const std::string answer = Answer(
        {{"ConfigID", "H"}, {"WheelTurnCount", 2}, {"LevelOrder", Quoted({"Ba", "Aa"})}}, "http-group");
    LocalHttpServer server(LocalHttpServer::Response(200, answer), 1);
    // The server has to be listening before Initialize, which sends the first request.
    NewHttpRun(server);
    Initialize();
    PumpUntilCompleted();

    EXPECT_TRUE(completions[0].first);
    EXPECT_EQ(RCManager::UsingConfigId(), "H");
    EXPECT_EQ(GameConfig::WheelTurnChance(), 2);
    EXPECT_EQ(GameConfig::LevelOrder().size(), 2u);
    EXPECT_EQ(store.GetString(RCManager::kConfigIdKey, ""), "H");
    EXPECT_EQ(manager->Client().AppConfig()->AssignmentId(), "http-group");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("POST /remote-config HTTP/1.1\r\n"));
    // The comparison is on exact text, so the order of the attributes and the form 0.0 for the
    // hours count as well. The store is empty here, which is why the ID is FirstTime and
    // IsFirstSession is true.
    EXPECT_NE(
        requests[0].find(R"("appAttributes":{"CurrentConfigID":"FirstTime","DaysPassedFromLastLogin":0,)"
                         R"("IsFirstSession":true,"TotalSpentHoursInGame":0.0,"TotalInterstitialShown":0,)"
                         R"("TotalRewardedShown":0})"),
        std::string::npos)
        << requests[0];
}

TEST_F(OverHttp, ABodyThatIsNotJsonEndsInFetchingCompletedFalse) {
    engine::LogCapture log;
    // One connection per attempt: the first and its five repeats.
    LocalHttpServer server(LocalHttpServer::Response(200, "<html><body>Service Unavailable</body></html>"),
                           6);
    NewHttpRun(server);
    Initialize();
    PumpUntilCompleted();

    EXPECT_FALSE(completions[0].first);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not valid JSON"));
    EXPECT_EQ(manager->TryCount(), 5);
    EXPECT_EQ(server.Requests().size(), 6u);
    // A body that cannot be parsed leaves no trace: no configuration in use, no stored ID, and the
    // default level order.
    EXPECT_EQ(RCManager::CurrentConfig(), nullptr);
    EXPECT_FALSE(store.HasKey(RCManager::kConfigIdKey));
    EXPECT_EQ(GameConfig::LevelOrder().size(), 81u);
}

}  // namespace
}  // namespace tidepool::remote_config::test

/*
 * Drives a remote config client over a transport that answers from a JSON file on disk, so the
 * tests need no network. A test writes the answer file, builds and initializes a client, records
 * its FetchCompleted responses, fetches, and then steps the world. Answers travel through the
 * world's main thread dispatcher, so a response can be seen only after frames have run. The answer
 * file and the client's data folder share one temporary folder, which lets a second client in the
 * same test start from what the first one stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "sdk/remote_config/RemoteConfigClient.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::sdk {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    // An ofstream does not create folders, and the stored-configuration test writes into the data
    // folder before a client exists. The unnamed stream closes at the end of its statement, so the
    // text is on disk before a fetch reads it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ClientFixture : ::testing::Test {
    engine::World world;
    engine::test::TempFolder folder;
    std::filesystem::path answer = folder.Path() / "answer.json";
    std::filesystem::path data = folder.Path() / "data";
    std::vector<ConfigResponse> responses;

    // Clients made within one test share the answer file and the data folder, so making a second
    // one plays the part of the next run of the program.
    std::unique_ptr<RemoteConfigClient> MakeClient(JsonFileTransport::Simulation simulation = {}) {
        auto client = std::make_unique<RemoteConfigClient>(
            std::make_unique<JsonFileTransport>(world.System<engine::MainThreadDispatcher>(), answer,
                                                simulation),
            data);
        return client;
    }
    // The callback captures the fixture and appends to its vector, so responses add up over the
    // whole test and sizes are checked as running totals.
    engine::Subscription Record(RemoteConfigClient& client) {
        return client.FetchCompleted.Subscribe([this](const ConfigResponse& r) { responses.push_back(r); });
    }
};

TEST_F(ClientFixture, AFetchedConfigurationIsKeptAcrossRuns) {
    Write(answer, R"({"assignmentId": "group-b", "settings": {"ConfigID": "B", "WheelTurnCount": 4}})");
    {
        auto client = MakeClient();
        client->Initialize();
        ASSERT_TRUE(client->IsInitialized());
        EXPECT_TRUE(client->AppConfig()->AssignmentId().empty());
        // Kept from before the fetch, to show below that a fetch puts a new configuration in place
        // instead of changing the one already handed out.
        const auto before = client->AppConfig();

        auto recording = Record(*client);
        client->SetEnvironmentID("staging");
        client->FetchConfigs(nlohmann::ordered_json::object(), {{"CurrentConfigID", "FirstTime"}});
        EXPECT_TRUE(responses.empty());  // answers come on a later frame, never inside the call
        world.Frame();
        ASSERT_EQ(responses.size(), 1u);
        EXPECT_EQ(responses[0].status, ConfigRequestStatus::Success);
        EXPECT_EQ(responses[0].requestOrigin, kOriginRemote);
        EXPECT_EQ(client->AppConfig()->AssignmentId(), "group-b");
        EXPECT_EQ(client->AppConfig()->GetInt("WheelTurnCount", 0), 4);
        // A holder of the earlier configuration still reads the earlier values.
        EXPECT_FALSE(before->HasKey("WheelTurnCount"));
    }
    const std::string journal = Read(data / RemoteConfigClient::kJournalFile);
    // The search is on raw text, so it pins the key order and the lack of spaces as well as the
    // values.
    EXPECT_NE(
        journal.find(
            R"("request":{"userAttributes":{},"appAttributes":{"CurrentConfigID":"FirstTime"},"environmentId":"staging"})"),
        std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("status":"Success")"), std::string::npos) << journal;

    // The next run starts from the stored configuration, with no network at all.
    auto next = MakeClient({.failEveryFetch = true});
    // No fetch follows in this run: the ID, the setting and the cached origin come from Initialize
    // alone.
    next->Initialize();
    EXPECT_EQ(next->AppConfig()->AssignmentId(), "group-b");
    EXPECT_EQ(next->AppConfig()->GetString("ConfigID", ""), "B");
    EXPECT_EQ(next->AppConfigOrigin(), kOriginCached);
}

TEST_F(ClientFixture, FailuresAndBadAnswersKeepTheConfigurationAndReportFailed) {
    engine::LogCapture log;
    Write(answer, R"({"settings": {"ConfigID": "A"}})");
    // Only the first fetch fails; the second one reads the answer file and succeeds.
    auto client = MakeClient({.failingFetches = 1});
    client->Initialize();
    auto recording = Record(*client);

    client->FetchConfigs({}, {});
    world.Frame();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].status, ConfigRequestStatus::Failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "simulated network failure"));

    client->FetchConfigs({}, {});
    world.Frame();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[1].status, ConfigRequestStatus::Success);
    // Compared as a pointer below: after a refused answer the client must still hand out this same
    // object, not an equal copy.
    const auto good = client->AppConfig();

    // Three ways to be unusable: text that is not JSON, valid JSON whose settings are not an
    // object, and an empty file.
    for (const char* bad : {"<html>oops</html>", R"({"settings": 5})", ""}) {
        Write(answer, bad);
        client->FetchConfigs({}, {});
        world.Frame();
        EXPECT_EQ(responses.back().status, ConfigRequestStatus::Failed) << bad;
        EXPECT_EQ(client->AppConfig(), good) << bad;
    }
    std::filesystem::remove(answer);
    client->FetchConfigs({}, {});
    world.Frame();
    EXPECT_EQ(responses.back().status, ConfigRequestStatus::Failed);
    // One simulated failure, one success, three bad answers and one missing file make six, so a
    // failed fetch reports exactly once as well.
    EXPECT_EQ(responses.size(), 6u);
    EXPECT_TRUE(log.Contains("not valid JSON"));
    EXPECT_TRUE(log.Contains("cannot open"));
}

TEST_F(ClientFixture, ASimulatedDelayHoldsTheAnswerBackInRealTime) {
    Write(answer, R"({"settings": {}})");
    auto client = MakeClient({.delaySeconds = 1.0});
    client->Initialize();
    auto recording = Record(*client);
    world.Time().SetTimeScale(0.f);  // real time goes on while the game is paused
    client->FetchConfigs({}, {});
    // Stops 0.05 s short of the 1 s delay; the next run ends at 1.05 s, just past it.
    world.RunFor(0.95);
    EXPECT_TRUE(responses.empty());
    world.RunFor(0.1);
    EXPECT_EQ(responses.size(), 1u);
}

TEST_F(ClientFixture, AnUnusableStoredConfigurationIsLoggedAndIgnored) {
    engine::LogCapture log;
    // The JSON is cut off in the middle of an array and stored before the client is built, so
    // Initialize is what meets it.
    Write(data / RemoteConfigClient::kCacheFile, "{\"settings\": [");
    auto client = MakeClient();
    client->Initialize();
    EXPECT_TRUE(client->IsInitialized());
    EXPECT_TRUE(client->AppConfig()->AssignmentId().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored configuration"));
}

TEST_F(ClientFixture, AnswersStillQueuedWhenTheClientGoesAreDropped) {
    Write(answer, R"({"settings": {}})");
    auto client = MakeClient({.delaySeconds = 0.5});
    client->Initialize();
    client->FetchConfigs({}, {});
    // The answer is due 0.5 s after the fetch, so it is still queued when the client is destroyed.
    // The dispatcher belongs to the world and outlives the client.
    client.reset();
    world.RunFor(1.0);  // the queued answer finds no transport and does nothing
    // Zero shows that the entry left the queue, not merely that nothing visible happened.
    EXPECT_EQ(world.System<engine::MainThreadDispatcher>().PendingCount(), 0u);
}

}  // namespace
}  // namespace tidepool::sdk

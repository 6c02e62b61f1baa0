/*
 * Follows the manager through whole sessions on a virtual clock: start-up application, fetch,
 * time-out, repeats, late answers and in-game fetches. A test prepares the stored configuration
 * and the answer file, calls NewRun and Initialize, and then moves time on with RunUntil. The
 * store and data folder carry over from one NewRun to the next within a test, so a second run acts
 * as the next session. Results are read from completions, services, the store and the static
 * values of RCManager and GameConfig, and these can differ on purpose: a late answer changes the
 * store but not the running session.
 */
#include "tests/remote_config/RemoteConfigFixture.h"

#include "engine/log/Log.h"

namespace tidepool::remote_config::test {
namespace {

using core::GameConfig;
using core::LevelIDs;
using Parameters = ServicesBridge::Parameters;

// One frame in seconds of the virtual clock, the unit for time tolerances.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(RemoteConfigFixture, FirstSessionWithASlowAnswerStartsOnDefaultsAndStoresTheLateVariant) {
    WriteAnswer({{"ConfigID", "late-B"}, {"LevelOrder", Quoted({"Ba", "Ca", "Da"})}, {"WheelTurnCount", 9}});
    // A delay of 3 s puts the answer safely behind the 2 s bound, so the time-out comes first.
    NewRun({.delaySeconds = 3.0});
    Initialize();

    // Defaults at once: no configuration in use yet, so every ad setting is the built-in one.
    EXPECT_EQ(RCManager::CurrentConfig(), nullptr);
    EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
    EXPECT_EQ(services.interstitialGaps, (std::vector<std::vector<int>>{{3, 1, 15, 30}}));
    EXPECT_EQ(services.rewardedGaps, (std::vector<std::vector<int>>{{3, 1, 20, 30}}));
    EXPECT_EQ(services.mopubStatus, std::vector<bool>{true});
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 15);
    EXPECT_EQ(services.restarts, 1);
    EXPECT_TRUE(services.analytics.empty());  // no "ConfigTag" at the start-up application
    EXPECT_EQ(setup->appAttributes.CurrentConfigID, "FirstTime");
    EXPECT_TRUE(setup->appAttributes.IsFirstSession);
    EXPECT_EQ(setup->appAttributes.DaysPassedFromLastLogin, 0);
    EXPECT_TRUE(store.HasKey(RCManager::kLastLoginKey));

    // 1.95 and 2.1 bracket the 2 s bound: nothing may complete before it, and exactly one
    // completion follows it.
    RunUntil(1.95);
    EXPECT_TRUE(completions.empty());
    RunUntil(2.1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].first);
    // The time-out is noticed on a frame, not at the exact instant, hence a tolerance of one and a
    // half frames, 25 ms.
    EXPECT_NEAR(completions[0].second, 2.0, 1.5 * kFrame);

    // The answer at 3 s is stored for the next session but does not switch this one.
    RunUntil(3.2);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[1].first);
    EXPECT_EQ(store.GetString(RCManager::kConfigIdKey, "absent"), "late-B");
    EXPECT_EQ(RCManager::CurrentConfig(), nullptr);
    EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
    EXPECT_EQ(GameConfig::LevelOrder().size(), 81u);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 3);
    // Two completions but one report. It names the configuration this session runs on, so
    // AppliedConfig is FirstTime although late-B has just been stored.
    ASSERT_EQ(services.analytics.size(), 1u);
    EXPECT_EQ(services.analytics[0].first, "ConfigTag");
    EXPECT_EQ(services.analytics[0].second,
              (Parameters{{"InCacheConfig", "FirstTime"}, {"AppliedConfig", "FirstTime"}}));
    ASSERT_EQ(services.attribution.size(), 1u);
    EXPECT_EQ(services.attribution[0].first, "rc-token");
    EXPECT_EQ(services.attribution[0].second, (Parameters{{"CT", "FirstTime"}, {"AV", "1.2.3"}}));

    // The next start reports the stored variant and runs on the stored configuration from its first frame.
    NewRun({.delaySeconds = 3.0});
    Initialize();
    EXPECT_EQ(setup->appAttributes.CurrentConfigID, "late-B");
    EXPECT_FALSE(setup->appAttributes.IsFirstSession);
    EXPECT_EQ(RCManager::InCacheConfigId(), "late-B");
    EXPECT_EQ(GameConfig::LevelOrder(), (std::vector<LevelIDs>{LevelIDs::Ba, LevelIDs::Ca, LevelIDs::Da}));
    EXPECT_EQ(GameConfig::WheelTurnChance(), 9);
}

TEST_F(RemoteConfigFixture, StoredConfigurationThenAFastAnswer) {
    // Three different IDs or values per source would not be needed: A with 5 and 20 is the stored
    // side, B with 7 and 30 the fetched one, so each check below shows which of them is in force.
    WriteStored({{"ConfigID", "A"}, {"WheelTurnCount", 5}, {"InterstitialShowGap", 20}}, "A");
    WriteAnswer({{"ConfigID", "B"}, {"WheelTurnCount", 7}, {"InterstitialShowGap", 30}});
    NewRun();
    Initialize();
    // The stored configuration at once.
    EXPECT_EQ(GameConfig::WheelTurnChance(), 5);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 20);
    EXPECT_EQ(RCManager::UsingConfigId(), "A");
    EXPECT_TRUE(services.analytics.empty());

    RunUntil(0.5);
    ASSERT_FALSE(completions.empty());
    EXPECT_TRUE(completions[0].first);
    // Far below the 2 s bound, so the answer itself ended the fetch.
    EXPECT_LT(completions[0].second, 0.2);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 7);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
    // InCacheConfigId keeps the ID found at start, although the store already holds B for the next
    // session.
    EXPECT_EQ(RCManager::InCacheConfigId(), "A");
    EXPECT_EQ(RCManager::UsingConfigId(), "B");
    EXPECT_EQ(store.GetString(RCManager::kConfigIdKey, ""), "B");
    ASSERT_EQ(services.analytics.size(), 1u);
    EXPECT_EQ(services.analytics[0].second, (Parameters{{"InCacheConfig", "A"}, {"AppliedConfig", "B"}}));
    // The ads restart once for the stored configuration and once more when the fetched one takes
    // over.
    EXPECT_EQ(services.restarts, 2);

    // The tracker saw the fetch completed and stays silent.
    RunUntil(3.0);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(RemoteConfigFixture, FiveFailuresUseUpTheRepeatsForTheWholeRun) {
    engine::LogCapture log;
    NewRun({.failEveryFetch = true});
    Initialize();
    RunUntil(0.5);
    // Each failure is repeated at once, five times, then the fetch ends well before the 2 s bound.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].first);
    EXPECT_LT(completions[0].second, 0.2);
    // TryCount counts the repeats and not the first attempt: 1 + 5 gives the 6 requests in the
    // journal.
    EXPECT_EQ(manager->TryCount(), 5);
    EXPECT_EQ(RequestCount(), 6);
    RunUntil(3.0);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(store.HasKey(RCManager::kConfigIdKey));
    EXPECT_EQ(GameConfig::LevelOrder().size(), 81u);

    // A later in-game fetch gets no repeat: its first failure ends it.
    manager->InGameFetch();
    RunUntil(3.2);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[1].first);
    // 6 + 1: the repeats belong to the run and not to a single fetch, and the first fetch has
    // spent them.
    EXPECT_EQ(RequestCount(), 7);
    EXPECT_EQ(manager->TryCount(), 5);
}

TEST_F(RemoteConfigFixture, ALateAnswerDoesNotLeakIntoASessionRunningOnTheStoredConfiguration) {
    WriteStored({{"ConfigID", "A"}, {"WheelTurnCount", 5}}, "A");
    WriteAnswer({{"ConfigID", "B"}, {"WheelTurnCount", 9}});
    NewRun({.delaySeconds = 3.0});
    Initialize();
    RunUntil(3.5);
    // The first completion is the time-out at 2 s, the second the late answer at 3 s. Both carry
    // false, because neither gave this session a new configuration.
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[0].first);
    EXPECT_FALSE(completions[1].first);
    // The client now holds B, but the session keeps reading A, and reports A as applied.
    EXPECT_EQ(manager->Client().AppConfig()->GetString("ConfigID", ""), "B");
    EXPECT_EQ(RCManager::GetIntSetting("WheelTurnCount", -1), 5);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 5);
    // The stored ID moves on to B, so the next session will start on it.
    EXPECT_EQ(store.GetString(RCManager::kConfigIdKey, ""), "B");
    ASSERT_EQ(services.analytics.size(), 1u);
    EXPECT_EQ(services.analytics[0].second, (Parameters{{"InCacheConfig", "A"}, {"AppliedConfig", "A"}}));
}

TEST_F(RemoteConfigFixture, AnInGameFetchRenewsOnlyTheAdSettings) {
    WriteStored({{"ConfigID", "A"}}, "A");
    WriteAnswer({{"ConfigID", "B"}, {"LevelOrder", Quoted({"Ba", "Ca"})}, {"WheelTurnCount", 4}});
    NewRun();
    Initialize();
    RunUntil(0.5);
    ASSERT_EQ(completions.size(), 1u);
    // The first fetch is adopted in full, level order included; this is the state the in-game
    // fetch must leave alone.
    EXPECT_EQ(GameConfig::LevelOrder().size(), 2u);

    // This answer changes game settings and ad settings together, so the checks can show that only
    // the second group gets through.
    WriteAnswer({{"ConfigID", "C"},
                 {"LevelOrder", Quoted({"Xa"})},
                 {"WheelTurnCount", 8},
                 {"InterstitialRequestGaps", "9,8"},
                 {"RewardedRequestGaps", "7"},
                 {"InterstitialShowGap", 0},
                 {"IsMopubEnabled", false}},
                "group-2");
    // Earlier applications have already restarted the ads, so the check below compares against
    // this count.
    const int restarts = services.restarts;
    manager->InGameFetch();
    RunUntil(1.0);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_TRUE(completions[1].first);
    EXPECT_EQ(GameConfig::LevelOrder(), (std::vector<LevelIDs>{LevelIDs::Ba, LevelIDs::Ca}));
    // The fetched 8 is not applied; the wheel count stays at the 4 that came with B.
    EXPECT_EQ(GameConfig::WheelTurnChance(), 4);
    EXPECT_EQ(services.interstitialGaps.back(), (std::vector<int>{9, 8}));
    EXPECT_EQ(services.rewardedGaps.back(), (std::vector<int>{7}));
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 0);
    EXPECT_FALSE(services.mopubStatus.back());
    EXPECT_EQ(services.restarts, restarts + 1);
    ASSERT_EQ(services.analytics.size(), 2u);
    // InCacheConfig is still A, the ID from the start of the session, even though B and then C
    // have been applied since.
    EXPECT_EQ(services.analytics[1].second, (Parameters{{"InCacheConfig", "A"}, {"AppliedConfig", "C"}}));
}

TEST_F(RemoteConfigFixture, AnInGameFetchAtStartOverlapsTheFirstFetchSafely) {
    // The facade's session counter asks for an in-game fetch right after Initialize: the handler is then
    // subscribed twice and hears the first answer twice.
    WriteAnswer({{"ConfigID", "B"}, {"WheelTurnCount", 6}});
    NewRun();
    Initialize();
    // No frame has run since Initialize, so the first request is still open when this one is sent.
    manager->InGameFetch();
    RunUntil(3.0);
    // The double subscription can raise more than one completion, so the test asks for at least
    // one and checks the first.
    ASSERT_FALSE(completions.empty());
    EXPECT_TRUE(completions[0].first);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 6);
    EXPECT_EQ(RCManager::UsingConfigId(), "B");
    EXPECT_EQ(store.GetString(RCManager::kConfigIdKey, ""), "B");
    // One request from Initialize and one from InGameFetch, with no repeats.
    EXPECT_EQ(RequestCount(), 2);
}

TEST_F(RemoteConfigFixture, WithoutTheImmediateApplicationSettingsAreAppliedWhenTheFetchEnds) {
    // Repeats used up: the defaults still reach the ad layer before the game starts.
    NewRun({.failEveryFetch = true}, {.setDefaultOrCachedOnStartAlways = false});
    Initialize();
    // With the immediate application switched off, Initialize leaves the ad layer untouched until
    // the fetch ends.
    EXPECT_EQ(services.restarts, 0);
    RunUntil(0.5);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].first);
    EXPECT_EQ(services.restarts, 1);
    EXPECT_EQ(services.interstitialGaps.size(), 1u);

    // Time-out: applied at 2 s; the answer that comes later is not listened to any more.
    WriteAnswer({{"ConfigID", "B"}});
    NewRun({.delaySeconds = 3.0}, {.setDefaultOrCachedOnStartAlways = false});
    // NewRun clears completions but not services, so the calls of the first run are removed here
    // to let the counts start from zero.
    services = {};
    Initialize();
    RunUntil(2.1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].first);
    EXPECT_EQ(services.restarts, 1);
    RunUntil(3.5);
    EXPECT_EQ(completions.size(), 1u);
    // Unlike the runs with the immediate application, the late answer raises no second completion,
    // so the settings are not applied twice.
    EXPECT_EQ(services.restarts, 1);
}

TEST_F(RemoteConfigFixture, DaysSinceTheLastLogin) {
    using namespace std::chrono;
    // 2024-03-04 09:59:59 UTC.
    const system_clock::time_point now = sys_days{year{2024} / 3 / 4} + hours{9} + minutes{59} + seconds{59};
    // Stored text, expected days and whether a warning is due, all against the fixed time above.
    // From 2023-03-04 to 2024-03-04 is 366 days because 29 February 2024 lies between. A clock
    // that counts nanoseconds in 64 bits spans roughly the years 1677 to 2262, so 224 and 2263
    // have to be refused before conversion.
    const struct {
        const char* stored;
        int days;
        bool warns;
    } cases[] = {
        {nullptr, 0, false},                // first start: default now
        {"2024-03-01 10:00:00", 2, false},  // 2 days 23:59:59, truncated
        {"2024-03-01 09:59:59", 3, false},
        {"2023-03-04 09:59:59", 366, false},
        {"2030-01-01 00:00:00", 0, false},  // a clock set back is no negative absence
        {"03/01/2024 10:00:00", 0, true},   // another text form: counted as today
        {"2024-13-01 10:00:00", 0, true},
        {"2024-03-01 10:00:00 trailing", 0, true},
        {"", 0, true},
        {"224-07-31 18:05:09", 0, true},   // a year the clock cannot hold
        {"2263-01-01 00:00:00", 0, true},
        {"1969-12-31 23:59:59", 0, true},  // before any login the game wrote
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // Each Initialize stores a login time, so clearing the store keeps one case from reading
        // the time left by another.
        store.DeleteAll();
        // A null row leaves the key absent, which is a first start and gives no warning; an empty
        // string is stored text that cannot be read and does warn.
        if (c.stored) store.SetString(RCManager::kLastLoginKey, c.stored);
        NewRun({.failEveryFetch = true}, {.utcNow = [now] { return now; }});
        Initialize();
        EXPECT_EQ(setup->appAttributes.DaysPassedFromLastLogin, c.days) << (c.stored ? c.stored : "none");
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "last login"), c.warns)
            << (c.stored ? c.stored : "none");
        // The current time replaces the old login even when that was unreadable. The days must be
        // worked out before this write, or each case would give 0.
        EXPECT_EQ(store.GetString(RCManager::kLastLoginKey, ""), "2024-03-04 09:59:59");
    }
}

TEST_F(RemoteConfigFixture, ASecondInitializeIsRefusedAndDestroyingTheManagerResetsTheStatics) {
    WriteStored({{"ConfigID", "A"}, {"WheelTurnCount", 5}, {"InterstitialShowGap", 40}}, "A");
    NewRun({.failEveryFetch = true});
    Initialize();
    // Capturing starts after the first Initialize, so the error can only come from the second.
    engine::LogCapture log;
    manager->Initialize(std::make_unique<RCClientSetup>(UserAttributes{}, AppAttributes{}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Initialize was called again"));
    // The refused call changes nothing: the stored configuration and its wheel count of 5 remain
    // in force.
    EXPECT_NE(RCManager::CurrentConfig(), nullptr);
    EXPECT_EQ(GameConfig::WheelTurnChance(), 5);

    // Destroying the world destroys the manager with it, so from here on only static functions may
    // be used, not the manager or setup pointers.
    world.reset();
    EXPECT_EQ(RCManager::CurrentConfig(), nullptr);
    // After teardown the ID is empty, which differs from the FirstTime of a running first session.
    EXPECT_EQ(RCManager::UsingConfigId(), "");
    EXPECT_FALSE(RCManager::IsFetchingCompleted());
    EXPECT_EQ(GameConfig::WheelTurnChance(), 3);
    // The 40 from the stored configuration is gone and the asset's own 15 is back, so the next run
    // does not inherit it.
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 15);
}

}  // namespace
}  // namespace tidepool::remote_config::test

/*
 * Runs the life of a remote configuration: client start, stored state, fetch, adoption or failure,
 * and the reads other code makes of the result. Initialize waits for the client, then
 * StartUpContinuation prepares the attributes, applies what is stored if so configured, and sends
 * the first fetch; InGameFetch repeats the fetch part later. Each fetch races StartDelayTracker,
 * and _delayed tells AdoptFetchedConfiguration which came first. Raising FetchingCompleted also
 * sets _isFetchingCompleted through the manager's own subscription, which lets the tracker end
 * quietly. The configuration and IDs are static, so _staticsOwner marks the manager whose
 * destruction clears them.
 */
#include "remote_config/RCManager.h"

#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/GameConfig.h"
#include "remote_config/RCDefaultValues.h"

namespace tidepool::remote_config {
namespace {

using SystemClock = std::chrono::system_clock;

// The stored login time: UTC, "2024-07-31 18:05:09". The same text on every device language, so a change of
// language can never make the stored value unreadable.
std::string FormatUtc(SystemClock::time_point time) {
    const std::time_t seconds = SystemClock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

std::optional<SystemClock::time_point> ParseUtc(const std::string& text) {
    std::tm utc{};
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result of 6, so comparing
    // it with the length rejects trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    if (utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 ||
        utc.tm_min > 59 || utc.tm_sec > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-07 becomes 124 and 6. The range
    // checks come first because they test the month as written.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would apply the device's time zone. It also
    // carries over a day the month lacks: 2024-02-31 becomes March 2.
    const std::time_t seconds = timegm(&utc);
    // The game never wrote a login before 1970, and one past 2262 overflows the clock's nanoseconds.
    constexpr auto kLatest = std::chrono::floor<std::chrono::seconds>(SystemClock::duration::max()).count();
    if (seconds < 0 || seconds > kLatest) return std::nullopt;
    return SystemClock::from_time_t(seconds);
}

std::string_view ToString(sdk::ConfigRequestStatus status) {
    switch (status) {
        case sdk::ConfigRequestStatus::None:
            return "None";
        case sdk::ConfigRequestStatus::Failed:
            return "Failed";
        case sdk::ConfigRequestStatus::Success:
            return "Success";
        case sdk::ConfigRequestStatus::Pending:
            return "Pending";
    }
    return "unknown";
}

}  // namespace

RCManager::RCManager(std::unique_ptr<sdk::RemoteConfigClient> client, engine::SettingsStore& store,
                     Settings settings)
    : _client(std::move(client)), _store(store), _settings(std::move(settings)) {}

// --- static reads ---------------------------------------------------------------------------------------

std::string RCManager::GetStringSetting(std::string_view key, std::string_view defaultValue) {
    return _currentConfig ? _currentConfig->GetString(key, defaultValue) : std::string(defaultValue);
}
int RCManager::GetIntSetting(std::string_view key, int defaultValue) {
    return _currentConfig ? _currentConfig->GetInt(key, defaultValue) : defaultValue;
}
float RCManager::GetFloatSetting(std::string_view key, float defaultValue) {
    return _currentConfig ? _currentConfig->GetFloat(key, defaultValue) : defaultValue;
}
bool RCManager::GetBoolSetting(std::string_view key, bool defaultValue) {
    return _currentConfig ? _currentConfig->GetBool(key, defaultValue) : defaultValue;
}
std::int64_t RCManager::GetLongSetting(std::string_view key, std::int64_t defaultValue) {
    return _currentConfig ? _currentConfig->GetLong(key, defaultValue) : defaultValue;
}

void RCManager::ResetStatics() {
    _currentConfig.reset();
    _inCacheConfigId.clear();
    _usingConfigId.clear();
    _isFetchingCompleted = false;
    _staticsOwner = nullptr;
}

// A manager that never got through Initialize does not own the static state, and one replaced as
// owner by a later manager no longer does; neither may wipe what is in use.
void RCManager::OnDestroy() {
    if (_staticsOwner != this) return;
    ResetStatics();
    RCDefaultValues::ResetInstance();
    core::GameConfig::ResetToDefaults();
}

// --- routines -------------------------------------------------------------------------------------------

void RCManager::DoAfterCondition(std::function<bool()> condition, std::function<void()> action) {
    // If the condition already holds, the action runs inside this call, before it returns, so
    // callers must first set up whatever the action needs.
    if (condition()) {
        if (action) action();
        return;
    }
    StartRoutine([condition = std::move(condition), action = std::move(action)]() -> engine::Routine {
        co_await engine::Until{condition};
        if (action) action();
    });
}

engine::RoutineHandle RCManager::WaitWhileConditionAndDo(std::function<void()> action) {
    // Drops finished handles so the list, which StartDelayTracker uses to stop pending adoptions,
    // does not grow with each answer.
    std::erase_if(_adoptionRoutines, [](const engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    engine::RoutineHandle handle = StartRoutine([this, action = std::move(action)]() -> engine::Routine {
        co_await engine::Until{[this] { return _configUpdated; }};
        co_await engine::FixedStep{};
        if (action) action();
    });
    _adoptionRoutines.push_back(handle);
    return handle;
}

void RCManager::StartDelayTracker() {
    StartRoutine([this]() -> engine::Routine {
        // Forgets the verdict on an earlier fetch; otherwise one slow start would make later
        // in-game answers count as late.
        _delayed = false;
        co_await engine::RealSeconds{_settings.acceptableDelayTimeForFetchingConfig};
        if (_isFetchingCompleted) co_return;
        _delayed = true;
        engine::Log::Info("RCManager - no configuration within " +
                          std::to_string(_settings.acceptableDelayTimeForFetchingConfig) +
                          " s; the game starts with what it has");
        // Without the immediate start-up application, the settings at hand are applied now and the
        // fetch is given up: its subscription is dropped and pending adoptions are stopped. In the
        // other mode the subscription stays, and a late answer still reaches
        // AdoptFetchedConfiguration.
        if (!_settings.setDefaultOrCachedOnStartAlways) {
            UnsubscribeFetchCompleted();
            for (engine::RoutineHandle& adoption : _adoptionRoutines) adoption.Stop();
            _adoptionRoutines.clear();
            _applySettings(false);
        }
        FetchingCompleted.Raise(false);
    });
}

// --- start-up -------------------------------------------------------------------------------------------

void RCManager::Initialize(std::unique_ptr<RCClientSetup> clientSetup) {
    if (_clientSetup) {
        engine::Log::Error("RCManager - Initialize was called again; the first set-up stays in force");
        return;
    }
    if (!clientSetup) {
        engine::Log::Error("RCManager - Initialize needs a client set-up");
        return;
    }
    _clientSetup = std::move(clientSetup);
    _staticsOwner = this;

    _ownCompletion = FetchingCompleted.Subscribe([](bool) { _isFetchingCompleted = true; });
    // With the immediate start-up application the calls become ApplyConfiguration(true, false),
    // then (false, false), then (false, true) from there on. Only a non-start application clears
    // _isAppStartFetch, so the first one after start-up still reaches the game settings and later
    // ones touch only the ad settings.
    _applySettings = [this](bool isApplyOnStart) {
        _anythingApplied = true;
        _clientSetup->ApplyConfiguration(isApplyOnStart, !_isAppStartFetch);
        if (!isApplyOnStart) _isAppStartFetch = false;
    };
    _isRemoteConfigInited = [this] { return _client->IsInitialized(); };
    DoAfterCondition(_isRemoteConfigInited, [this] { _configUpdated = true; });
    _client->Initialize();
    _client->SetAppConfigOrigin(-1);
    DoAfterCondition(_isRemoteConfigInited, [this] { StartUpContinuation(); });
}

void RCManager::StartUpContinuation() {
    // An empty assignment ID is taken as a first session; _currentConfig then stays null and each
    // read gives the caller's default. AppConfig is used here directly, which is why this method
    // waits for the client to be initialised.
    _isFirstSession = _client->AppConfig()->AssignmentId().empty();
    _inCacheConfigId = _usingConfigId = _store.GetString(kConfigIdKey, "FirstTime");
    _currentConfig = _isFirstSession ? nullptr : _client->AppConfig();
    OverrideAttributes(*_clientSetup);
    // Must follow OverrideAttributes, which reads the previous login; saving first would make the
    // absence 0 days at each start.
    SaveLastLogin();
    if (_settings.setDefaultOrCachedOnStartAlways) _applySettings(true);
    SubscribeFetchCompleted();
    _fetchConfigs = [this] {
        if (!_settings.customEnvironmentID.empty()) _client->SetEnvironmentID(_settings.customEnvironmentID);
        _isFetchingCompleted = false;
        _client->FetchConfigs(_clientSetup->userAttributes.ToJson(), _clientSetup->appAttributes.ToJson());
    };
    StartDelayTracker();
    _fetchConfigs();
}

void RCManager::OverrideAttributes(RCClientSetup& clientSetup) {
    clientSetup.appAttributes.CurrentConfigID = _store.GetString(kConfigIdKey, "FirstTime");
    clientSetup.appAttributes.IsFirstSession = _isFirstSession;
    clientSetup.appAttributes.DaysPassedFromLastLogin = DaysSinceLastLogin();
}

int RCManager::DaysSinceLastLogin() const {
    if (!_store.HasKey(kLastLoginKey)) return 0;
    const std::string stored = _store.GetString(kLastLoginKey, "");
    const std::optional<SystemClock::time_point> lastLogin = ParseUtc(stored);
    if (!lastLogin) {
        engine::Log::Warning("RCManager - the stored last login \"" + stored +
                             "\" is unreadable; counted as today");
        return 0;
    }
    // Counts full 24-hour spans, not calendar dates: from 18:05:09 one day to 10:00:00 the next is
    // 0 days.
    const auto days = std::chrono::duration_cast<std::chrono::days>(_settings.utcNow() - *lastLogin).count();
    // A clock set back since the last login is not a negative absence.
    return days < 0 ? 0 : static_cast<int>(std::min<long long>(days, std::numeric_limits<int>::max()));
}

void RCManager::SaveLastLogin() {
    _store.SetString(kLastLoginKey, FormatUtc(_settings.utcNow()));
}

void RCManager::SaveConfigID() {
    _store.SetString(kConfigIdKey, _client->AppConfig()->GetString("ConfigID", ""));
}

// --- fetching -------------------------------------------------------------------------------------------

void RCManager::SubscribeFetchCompleted() {
    _fetchCompletedSubscriptions.push_back(_client->FetchCompleted.Subscribe(
        [this](const sdk::ConfigResponse& response) { OnFetchCompleted(response); }));
}

void RCManager::UnsubscribeFetchCompleted() {
    if (!_fetchCompletedSubscriptions.empty()) _fetchCompletedSubscriptions.pop_front();
}

void RCManager::InGameFetch() {
    DoAfterCondition(_isRemoteConfigInited, [this] {
        SubscribeFetchCompleted();
        StartDelayTracker();
        // _fetchConfigs is empty until StartUpContinuation has run.
        if (_fetchConfigs) _fetchConfigs();
    });
}

void RCManager::OnFetchCompleted(const sdk::ConfigResponse& response) {
    engine::Log::Info("RCManager - fetch answered: " + std::string(ToString(response.status)));
    switch (response.status) {
        case sdk::ConfigRequestStatus::Success:
            WaitWhileConditionAndDo([this] { AdoptFetchedConfiguration(); });
            UnsubscribeFetchCompleted();
            return;
        case sdk::ConfigRequestStatus::None:
        case sdk::ConfigRequestStatus::Failed:
        case sdk::ConfigRequestStatus::Pending:
            // _tryCount is never set back. With the default of 5, a first fetch that keeps failing
            // is sent six times in all, and a failing in-game fetch after that ends at once.
            if (_tryCount < _settings.tryFetchingAgainOnFailCount) {
                ++_tryCount;
                _fetchConfigs();
                return;
            }
            EndFailedFetch();
            return;
    }
    // Reached only by a status outside the named ones, which ends the fetch without a repeat.
    EndFailedFetch();
}

void RCManager::EndFailedFetch() {
    // Without the immediate start-up application, the stored or default settings are applied here, so a
    // run with no network still configures the ad layer instead of never applying anything.
    if (!_anythingApplied) _applySettings(false);
    FetchingCompleted.Raise(false);
    UnsubscribeFetchCompleted();
}

void RCManager::AdoptFetchedConfiguration() {
    // Judged when the adoption runs, not when the answer arrived: an answer at 1.9 s whose physics
    // step falls after the 2 s mark counts as late.
    const bool fresh = !_delayed;
    if (fresh) {
        _currentConfig = _client->AppConfig();
        _usingConfigId = GetStringSetting("ConfigID", "FAILED");
    }
    // The ID comes from the client's configuration, not from _currentConfig, so a late answer is
    // remembered for the next start while this run goes on with its old settings.
    SaveConfigID();
    _applySettings(false);
    FetchingCompleted.Raise(fresh);
}

}  // namespace tidepool::remote_config

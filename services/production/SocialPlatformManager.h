#pragma once

#include <functional>
#include <vector>

#include "services/ISocialPlatformManager.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::sdk {
class GameServiceSdk;
}

namespace tidepool::services::production {

// The platform's game service. Reports need a signed-in player; the built-in boards sign the player in
// first. A sign-in asked for while one is under way joins it instead of starting a second one.
class SocialPlatformManager final : public ISocialPlatformManager {
public:
    SocialPlatformManager(sdk::GameServiceSdk& sdk, engine::SettingsStore& store)
        : _sdk(sdk), _store(store) {}
    SocialPlatformManager(const SocialPlatformManager&) = delete;
    SocialPlatformManager& operator=(const SocialPlatformManager&) = delete;

    void Initialize(bool logEnabled) override;
    void Authenticate(std::function<void(bool)> callback) override;
    bool IsAuthenticated() const override;
    bool IsLoggedin() const override;
    void SetIsLoggedin(bool loggedin) override;
    void ReportScore(long long score, const std::string& boardID) override;
    void ReportProgress(const std::string& achievementID, double progress) override;
    void IncrementAchievement(const std::string& achievementID, int steps) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SignOut() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnAuthenticated(bool success);
    void ShowOrSignInFirst(void (sdk::GameServiceSdk::*show)());

    sdk::GameServiceSdk& _sdk;
    engine::SettingsStore& _store;
    bool _authenticating = false;
    std::vector<std::function<void(bool)>> _pendingCallbacks;
};

}  // namespace tidepool::services::production

#pragma once

#include "services/ISocialPlatformManager.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::services::development {

// Simulated game service: signing in always succeeds at once, every report is "sent" at once, the boards
// show nothing; the stored sign-in flag works as in production.
class SocialPlatformManager final : public ISocialPlatformManager {
public:
    explicit SocialPlatformManager(engine::SettingsStore& store) : _store(store) {}

    void Initialize(bool) override;
    void Authenticate(std::function<void(bool)> callback) override;
    bool IsAuthenticated() const override { return _authenticated; }
    bool IsLoggedin() const override;
    void SetIsLoggedin(bool loggedin) override;
    void ReportScore(long long score, const std::string& boardID) override;
    void ReportProgress(const std::string& achievementID, double progress) override;
    void IncrementAchievement(const std::string& achievementID, int steps) override;
    void ShowLeaderboards() override { Authenticate(nullptr); }
    void ShowAchievements() override { Authenticate(nullptr); }
    void SignOut() override { _authenticated = false; }
    void OnApplicationPause(bool paused) override;

private:
    engine::SettingsStore& _store;
    bool _authenticated = false;
};

}  // namespace tidepool::services::development

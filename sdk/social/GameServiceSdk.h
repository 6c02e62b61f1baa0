/*
 * Interface through which game code signs in, reports scores and achievements and opens the
 * built-in screens; requests that take a Completion answer through it with a bare success flag.
 */
#pragma once

#include <functional>
#include <string>

namespace tidepool::sdk {

// The phone platform's game service (leaderboards and achievements). Results arrive on the main thread.
class GameServiceSdk {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameServiceSdk() = default;

    virtual void SetDebugLogEnabled(bool enabled) = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(Completion completion) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(long long score, const std::string& boardId, Completion completion) = 0;
    // LocalGameService limits progress to 0 to 100 and keeps the highest value.
    virtual void ReportProgress(const std::string& achievementId, double progress, Completion completion) = 0;
    // Steps add up instead.
    virtual void IncrementAchievement(const std::string& achievementId, int steps, Completion completion) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void SignOut() = 0;
};

}  // namespace tidepool::sdk

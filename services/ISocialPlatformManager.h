/*
 * Interface to the platform's game service: sign-in, score and achievement reports, and the
 * service's own screens. The reporting calls return nothing; the events carry a bool together with
 * the values that identify the report.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace tidepool::services {

// Sign-in, leaderboards and achievements on the platform's game service, with the stored sign-in flag
// "SocialPlatformLoggedin" so that the next start signs in silently.
class ISocialPlatformManager {
public:
    static constexpr const char* LoggedinKey = "SocialPlatformLoggedin";

    virtual ~ISocialPlatformManager() = default;

    virtual void Initialize(bool logEnabled) = 0;
    // The callback belongs to this one call, while the AuthenticateCallback event can have lasting
    // subscribers.
    virtual void Authenticate(std::function<void(bool)> callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual bool IsLoggedin() const = 0;
    virtual void SetIsLoggedin(bool loggedin) = 0;
    virtual void ReportScore(long long score, const std::string& boardID) = 0;
    virtual void ReportProgress(const std::string& achievementID, double progress) = 0;
    // Counts in whole steps, unlike ReportProgress, which takes a double.
    virtual void IncrementAchievement(const std::string& achievementID, int steps) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void SignOut() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    engine::Event<bool> AuthenticateCallback;
    // Repeats the score and board id, so a subscriber can tell several reports apart.
    engine::Event<long long, std::string, bool> ReportScoreCalback;
    engine::Event<std::string, double, bool> ReportProgressCallback;
    engine::Event<std::string, int, bool> IncrementAchievementCallback;
};

}  // namespace tidepool::services

#pragma once

#include <map>
#include <string>

#include "sdk/common/Journal.h"
#include "sdk/common/SdkCallbacks.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/social/GameServiceSdk.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The game service on this machine: sign-in and reports answer after their configured latencies and succeed
// as configured (reports only while signed in and online); the best score per board and the progress per
// achievement are kept for the run. The built-in boards are "shown" by a journal line. Journal:
// game_service.jsonl.
class LocalGameService final : public GameServiceSdk {
public:
    LocalGameService(engine::World& world, const SdkEnvironment& environment);

    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(Completion completion) override;
    bool IsAuthenticated() const override { return _authenticated; }
    void ReportScore(long long score, const std::string& boardId, Completion completion) override;
    void ReportProgress(const std::string& achievementId, double progress, Completion completion) override;
    void IncrementAchievement(const std::string& achievementId, int steps, Completion completion) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void SignOut() override;

    long long BestScore(const std::string& boardId) const;
    double Progress(const std::string& achievementId) const;

private:
    void Report(const char* call, nlohmann::ordered_json fields, std::function<void()> apply,
                Completion completion);

    const SdkEnvironment& _environment;
    Journal _journal;
    SdkCallbacks _callbacks;
    bool _authenticated = false;
    std::map<std::string, long long> _bestScores;
    std::map<std::string, double> _progress;
};

}  // namespace tidepool::sdk

/*
 * Wraps the game-service SDK behind sign-in, score and achievement calls. Authenticate gathers
 * callbacks while one SDK sign-in runs, and OnAuthenticated answers them together. A stored flag
 * remembers across launches whether to sign in again at start. SDK callbacks capture this, so the
 * manager must outlive their answers.
 */
#include "services/production/SocialPlatformManager.h"

#include "engine/storage/SettingsStore.h"
#include "sdk/social/GameServiceSdk.h"

namespace tidepool::services::production {

void SocialPlatformManager::Initialize(bool logEnabled) {
    _sdk.SetDebugLogEnabled(logEnabled);
    _sdk.Activate();
    // Only a player whose stored flag is 1 is signed in at start; a first launch reads the default
    // 0 and asks nothing.
    if (IsLoggedin()) Authenticate(nullptr);
}

bool SocialPlatformManager::IsAuthenticated() const {
    return _sdk.IsAuthenticated();
}

bool SocialPlatformManager::IsLoggedin() const {
    return _store.GetInt(LoggedinKey, 0) == 1;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedin) {
    _store.SetInt(LoggedinKey, loggedin ? 1 : 0);
}

void SocialPlatformManager::Authenticate(std::function<void(bool)> callback) {
    if (IsAuthenticated()) return;
    // Queued before the check below, so a caller who joins a running sign-in is still answered.
    if (callback) _pendingCallbacks.push_back(std::move(callback));
    if (_authenticating) return;
    // Set before the SDK call, so an answer that arrives during the call is not overwritten.
    _authenticating = true;
    _sdk.Authenticate([this](bool success) { OnAuthenticated(success); });
}

void SocialPlatformManager::OnAuthenticated(bool success) {
    _authenticating = false;
    if (success) SetIsLoggedin(true);
    AuthenticateCallback.Raise(success);
    // The list is emptied before the callbacks run, so one that calls Authenticate again adds to a
    // fresh list, not to the one being walked.
    for (auto& callback : std::exchange(_pendingCallbacks, {})) callback(success);
}

void SocialPlatformManager::ReportScore(long long score, const std::string& boardID) {
    if (!IsAuthenticated()) return;
    _sdk.ReportScore(score, boardID,
                     [this, score, boardID](bool sent) { ReportScoreCalback.Raise(score, boardID, sent); });
}

void SocialPlatformManager::ReportProgress(const std::string& achievementID, double progress) {
    if (!IsAuthenticated()) return;
    _sdk.ReportProgress(achievementID, progress, [this, achievementID, progress](bool sent) {
        ReportProgressCallback.Raise(achievementID, progress, sent);
    });
}

void SocialPlatformManager::IncrementAchievement(const std::string& achievementID, int steps) {
    if (!IsAuthenticated()) return;
    _sdk.IncrementAchievement(achievementID, steps, [this, achievementID, steps](bool sent) {
        IncrementAchievementCallback.Raise(achievementID, steps, sent);
    });
}

void SocialPlatformManager::ShowOrSignInFirst(void (sdk::GameServiceSdk::*show)()) {
    // Needed because Authenticate returns without running its callback when the player is already
    // signed in.
    if (IsAuthenticated()) {
        (_sdk.*show)();
        return;
    }
    Authenticate([this, show](bool success) {
        if (success) (_sdk.*show)();
    });
}

void SocialPlatformManager::ShowLeaderboards() {
    ShowOrSignInFirst(&sdk::GameServiceSdk::ShowLeaderboardUI);
}

void SocialPlatformManager::ShowAchievements() {
    ShowOrSignInFirst(&sdk::GameServiceSdk::ShowAchievementsUI);
}

void SocialPlatformManager::SignOut() {
    _sdk.SignOut();
}

void SocialPlatformManager::OnApplicationPause(bool paused) {
    // Stores the live state, so a sign-out the SDK reports by then also stops the sign-in at the
    // next start.
    if (paused) SetIsLoggedin(IsAuthenticated());
}

}  // namespace tidepool::services::production

/*
 * Keeps two sign-in states: _authenticated for this run and a stored flag that survives it.
 * Initialize signs in again when the stored flag is 1, and reports raise their events only while
 * signed in.
 */
#include "services/development/SocialPlatformManager.h"

#include "engine/storage/SettingsStore.h"

namespace tidepool::services::development {

void SocialPlatformManager::Initialize(bool) {
    if (IsLoggedin()) Authenticate(nullptr);
}

bool SocialPlatformManager::IsLoggedin() const {
    return _store.GetInt(LoggedinKey, 0) == 1;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedin) {
    _store.SetInt(LoggedinKey, loggedin ? 1 : 0);
}

void SocialPlatformManager::Authenticate(std::function<void(bool)> callback) {
    if (_authenticated) return;
    _authenticated = true;
    // Both states are set before the event and the callback, so listeners already see a signed-in
    // player.
    SetIsLoggedin(true);
    AuthenticateCallback.Raise(true);
    if (callback) callback(true);
}

void SocialPlatformManager::ReportScore(long long score, const std::string& boardID) {
    if (_authenticated) ReportScoreCalback.Raise(score, boardID, true);
}

void SocialPlatformManager::ReportProgress(const std::string& achievementID, double progress) {
    if (_authenticated) ReportProgressCallback.Raise(achievementID, progress, true);
}

void SocialPlatformManager::IncrementAchievement(const std::string& achievementID, int steps) {
    if (_authenticated) IncrementAchievementCallback.Raise(achievementID, steps, true);
}

void SocialPlatformManager::OnApplicationPause(bool paused) {
    // SignOut clears only the state in memory; the stored flag follows at the next pause.
    if (paused) SetIsLoggedin(_authenticated);
}

}  // namespace tidepool::services::development

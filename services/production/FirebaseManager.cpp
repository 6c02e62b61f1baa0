/*
 * Starts the Firebase dependency check, keeps its result and announces it, and passes the log
 * level to and from the SDK.
 */
#include "services/production/FirebaseManager.h"

#include "engine/log/Log.h"
#include "sdk/crash/FirebaseApp.h"

namespace tidepool::services::production {

void FirebaseManager::Initialize() {
    if (_status != FirebaseInitializeStatus::None) return;
    // Set before the check starts, so a second call made meanwhile returns at the guard above.
    _status = FirebaseInitializeStatus::Initializing;
    _firebase.CheckAndFixDependenciesAsync([this](const std::string& result) {
        if (result == sdk::FirebaseApp::kAvailable) {
            _status = FirebaseInitializeStatus::Initialized;
        } else {
            engine::Log::Warning("FirebaseManager -> Could not resolve all Firebase dependencies: " + result);
            _status = FirebaseInitializeStatus::InitializeError;
        }
        // Raised after _status is final, so a listener that reads InitializeStatus sees the same
        // result.
        OnInitializeFinish.Raise(_status);
    });
}

FirebaseLogLevel FirebaseManager::LogLevel() const {
    return static_cast<FirebaseLogLevel>(_firebase.LogLevel());
}

void FirebaseManager::SetLogLevel(FirebaseLogLevel level) {
    _firebase.SetLogLevel(static_cast<sdk::FirebaseSdkLogLevel>(level));
}

}  // namespace tidepool::services::production

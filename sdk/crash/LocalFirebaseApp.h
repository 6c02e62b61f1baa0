#pragma once

#include <thread>
#include <vector>

#include "sdk/common/Journal.h"
#include "sdk/common/SdkCallbacks.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/crash/FirebaseApp.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The Firebase core on this machine. The dependency check runs on a worker thread: it checks that the data
// folder crash reports go to can be written and reports FirebaseSettings::dependencyStatus; its result is
// handed back on the main thread FirebaseSettings::checkSeconds of real time after the call (the main thread
// waits for the worker there if it has not finished, which takes microseconds). Journal: firebase.jsonl.
class LocalFirebaseApp final : public FirebaseApp {
public:
    LocalFirebaseApp(engine::World& world, const SdkEnvironment& environment);
    ~LocalFirebaseApp() override;
    LocalFirebaseApp(const LocalFirebaseApp&) = delete;
    LocalFirebaseApp& operator=(const LocalFirebaseApp&) = delete;

    void CheckAndFixDependenciesAsync(
        std::function<void(const std::string& status)> continuationOnMainThread) override;
    FirebaseSdkLogLevel LogLevel() const override { return _logLevel; }
    void SetLogLevel(FirebaseSdkLogLevel level) override;

    int ChecksStarted() const { return _checksStarted; }

private:
    const SdkEnvironment& _environment;
    Journal _journal;
    SdkCallbacks _callbacks;
    std::thread::id _mainThread;
    std::vector<std::jthread> _workers;
    FirebaseSdkLogLevel _logLevel = FirebaseSdkLogLevel::Info;
    int _checksStarted = 0;
};

}  // namespace tidepool::sdk

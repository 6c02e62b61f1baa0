#pragma once

#include <functional>
#include <string>

namespace tidepool::sdk {

enum class FirebaseSdkLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };

// The Firebase core: the dependency check every Firebase product waits for, and the SDK's log level.
class FirebaseApp {
public:
    static constexpr const char* kAvailable = "Available";

    virtual ~FirebaseApp() = default;

    // Runs the check off the main thread; the continuation gets the result ("Available" or the failure
    // reason) back on the main thread.
    virtual void CheckAndFixDependenciesAsync(
        std::function<void(const std::string& status)> continuationOnMainThread) = 0;
    virtual FirebaseSdkLogLevel LogLevel() const = 0;
    virtual void SetLogLevel(FirebaseSdkLogLevel level) = 0;
};

}  // namespace tidepool::sdk

#include "sdk/crash/LocalFirebaseApp.h"

#include <future>
#include <system_error>

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalFirebaseApp::LocalFirebaseApp(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment),
      _journal(environment.JournalPath("firebase"), world.Time()),
      _callbacks(world),
      _mainThread(std::this_thread::get_id()) {}

LocalFirebaseApp::~LocalFirebaseApp() = default;  // the jthreads join here, before the journal closes

void LocalFirebaseApp::CheckAndFixDependenciesAsync(
    std::function<void(const std::string& status)> continuationOnMainThread) {
    ++_checksStarted;
    _journal.Write("CheckAndFixDependenciesAsync");
    auto promise = std::make_shared<std::promise<std::string>>();
    std::shared_future<std::string> result = promise->get_future().share();
    _workers.emplace_back([this, promise, configured = _environment.firebase.dependencyStatus,
                           folder = _environment.SdkFolder()] {
        std::string status = configured;
        if (!folder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            if (error) status = "UnavailableOther: the data folder cannot be written (" + error.message() + ")";
        }
        _journal.Write("DependencyCheck",
                       {{"status", status}, {"onMainThread", std::this_thread::get_id() == _mainThread}});
        promise->set_value(std::move(status));
    });
    _callbacks.PostAfter(_environment.firebase.checkSeconds,
                         [result, continuation = std::move(continuationOnMainThread)] { continuation(result.get()); });
}

void LocalFirebaseApp::SetLogLevel(FirebaseSdkLogLevel level) {
    _logLevel = level;
    _journal.Write("SetLogLevel", {{"level", static_cast<int>(level)}});
}

}  // namespace tidepool::sdk

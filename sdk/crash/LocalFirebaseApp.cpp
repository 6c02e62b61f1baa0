/*
 * Runs a simulated dependency check on a worker thread and delivers its answer through a delayed
 * main-thread callback. A promise and future carry the outcome between the two, so the worker
 * needs no access to the object's members. The journal and the log level are used outside the
 * worker.
 */
#include "sdk/crash/LocalFirebaseApp.h"

#include <future>
#include <system_error>

#include "engine/core/World.h"

namespace tidepool::sdk {

// Records the constructing thread as the main thread, so the object has to be created there for
// onMainThread to be right.
LocalFirebaseApp::LocalFirebaseApp(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment),
      _journal(environment.JournalPath("firebase"), world.Time()),
      _callbacks(world),
      _mainThread(std::this_thread::get_id()) {}

// The workers join here (jthread), before anything they could reach is gone.
LocalFirebaseApp::~LocalFirebaseApp() = default;

void LocalFirebaseApp::CheckAndFixDependenciesAsync(
    std::function<void(const std::string& status)> continuationOnMainThread) {
    // Each call starts its own worker and gets its own continuation; calls are not merged.
    ++_checksStarted;
    _journal.Write("CheckAndFixDependenciesAsync");
    // The worker only computes; the journal line and the answer are written back on the main thread.
    struct Outcome {
        std::string status;
        bool ranOnMainThread = false;
    };
    auto promise = std::make_shared<std::promise<Outcome>>();
    // The callback's lambda is const when invoked, and get() is const on a shared_future but not
    // on a plain future.
    std::shared_future<Outcome> result = promise->get_future().share();
    // The settings are copied on the calling thread, so later changes to the environment do not
    // race with the worker or alter this check.
    _workers.emplace_back([promise, mainThread = _mainThread,
                           configured = _environment.firebase.dependencyStatus,
                           folder = _environment.SdkFolder()] {
        Outcome outcome{configured, std::this_thread::get_id() == mainThread};
        // Without a folder the configured status passes through as it is; with one, a failure to
        // create it replaces even a configured "Available".
        if (!folder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            if (error)
                outcome.status =
                    "UnavailableOther: the data folder cannot be written (" + error.message() + ")";
        }
        promise->set_value(std::move(outcome));
    });
    _callbacks.PostAfter(
        _environment.firebase.checkSeconds,
        [this, result, continuation = std::move(continuationOnMainThread)] {
            const Outcome& outcome = result.get();
            _journal.Write("DependencyCheck", [&] {
                return Journal::Fields{{"status", outcome.status}, {"onMainThread", outcome.ranOnMainThread}};
            });
            continuation(outcome.status);
        });
}

void LocalFirebaseApp::SetLogLevel(FirebaseSdkLogLevel level) {
    _logLevel = level;
    // Written as the enum's number, so Warning appears as 3.
    _journal.Write("SetLogLevel", [&] { return Journal::Fields{{"level", static_cast<int>(level)}}; });
}

}  // namespace tidepool::sdk

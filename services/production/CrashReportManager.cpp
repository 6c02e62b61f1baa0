/*
 * Passes crash reports to the Crashlytics SDK and follows the Firebase start-up to know whether it
 * succeeded. That result is only recorded; the reporting methods do not check it.
 */
#include "services/production/CrashReportManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "sdk/crash/CrashlyticsSdk.h"
#include "services/production/FirebaseManager.h"

namespace tidepool::services::production {
namespace {
// typeid on the reference gives the dynamic type, so a std::runtime_error is reported as such and
// not as std::exception. The raw name "St13runtime_error" is used if demangling fails. The
// demangled text is allocated with malloc, hence std::free as deleter.
std::string TypeName(const std::exception& exception) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(exception).name();
}
}  // namespace

void CrashReportManager::Initialize() {
    // Subscribes once, and before the status is read, so a finish raised from within Initialize
    // below is not missed.
    if (!_initCalled)
        _initializeFinish = _firebase.OnInitializeFinish.Subscribe([this](FirebaseInitializeStatus status) {
            _initialized = status == FirebaseInitializeStatus::Initialized;
        });
    // A finished check is taken over at once, and one not begun is started here. In any other
    // state the subscription delivers the result.
    const FirebaseInitializeStatus status = _firebase.InitializeStatus();
    if (status == FirebaseInitializeStatus::Initialized ||
        status == FirebaseInitializeStatus::InitializeError)
        _initialized = status == FirebaseInitializeStatus::Initialized;
    else if (status == FirebaseInitializeStatus::None)
        _firebase.Initialize();
    _initCalled = true;
}

bool CrashReportManager::IsCrashReportCollectionEnabled() const {
    return _sdk.IsCrashlyticsCollectionEnabled();
}

void CrashReportManager::SetCrashReportCollectionEnabled(bool enabled) {
    _sdk.SetCrashlyticsCollectionEnabled(enabled);
}

void CrashReportManager::Log(const std::string& message) {
    _sdk.Log(message);
}

void CrashReportManager::LogException(const std::exception& exception) {
    _sdk.LogException(TypeName(exception), exception.what());
}

void CrashReportManager::SetCustomKey(const std::string& key, const std::string& value) {
    _sdk.SetCustomKey(key, value);
}

void CrashReportManager::SetUserId(const std::string& identifier) {
    _sdk.SetUserId(identifier);
}

}  // namespace tidepool::services::production

#pragma once

#include "engine/core/Event.h"
#include "services/FirebaseInitializeStatus.h"
#include "services/FirebaseLogLevel.h"

namespace tidepool::sdk {
class FirebaseApp;
}

namespace tidepool::services::production {

// Runs the Firebase dependency check once per run and tells everyone waiting whether Firebase may be used.
// The check runs off the main thread; its result is taken back on the main thread before anything here
// changes. One per facade, so every game (and every test world) starts from None.
class FirebaseManager {
public:
    explicit FirebaseManager(sdk::FirebaseApp& firebase) : _firebase(firebase) {}

    // None -> Initializing -> Initialized or InitializeError, once; later calls do nothing.
    void Initialize();
    FirebaseInitializeStatus InitializeStatus() const { return _status; }
    FirebaseLogLevel LogLevel() const;
    void SetLogLevel(FirebaseLogLevel level);

    engine::Event<FirebaseInitializeStatus> OnInitializeFinish;

private:
    sdk::FirebaseApp& _firebase;
    FirebaseInitializeStatus _status = FirebaseInitializeStatus::None;
};

}  // namespace tidepool::services::production

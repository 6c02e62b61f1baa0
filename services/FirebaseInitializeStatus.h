/*
 * Names the stages of an initialisation, with failure as its own state.
 */
#pragma once

namespace tidepool::services {

enum class FirebaseInitializeStatus { None = 0, Initializing = 1, Initialized = 2, InitializeError = 3 };

}  // namespace tidepool::services

/*
 * Log severities numbered in rising order, from Verbose to Assert.
 */
#pragma once

namespace tidepool::services {

enum class FirebaseLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };

}  // namespace tidepool::services

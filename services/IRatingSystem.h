#pragma once

namespace tidepool::services {

// Opens the application's own page in the platform's store.
class IRatingSystem {
public:
    virtual ~IRatingSystem() = default;

    virtual void Rate() = 0;
    virtual void OpenRatePage() = 0;
};

}  // namespace tidepool::services

#pragma once

#include <string>

namespace tidepool::sdk {

// Opens a link in the platform's store (or browser). The link is handed to the platform as data, never to a
// shell.
class StoreLink {
public:
    virtual ~StoreLink() = default;

    // False when the link was refused (not a store or web link).
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace tidepool::sdk

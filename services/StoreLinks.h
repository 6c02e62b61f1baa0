#pragma once

#include <string>
#include <string_view>

namespace tidepool::sdk {
class StoreLink;
}

namespace tidepool::services {

// A Java package name ("com.jovialux.tidepool"): letters, digits and underscores in dot-separated parts.
bool IsPackageIdentifier(std::string_view identifier);
// Opens "market://details?id={package}{suffix}" if the package identifier is well-formed; logs and opens
// nothing otherwise.
void OpenStorePage(sdk::StoreLink& store, const std::string& applicationIdentifier, std::string_view suffix);

}  // namespace tidepool::services

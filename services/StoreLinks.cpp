/*
 * Checks a package name and builds the store address from it. OpenStorePage passes a market URL to
 * the store link only after IsPackageIdentifier accepts the identifier.
 */
#include "services/StoreLinks.h"

#include <cctype>

#include "engine/log/Log.h"
#include "sdk/store/StoreLink.h"

namespace tidepool::services {

bool IsPackageIdentifier(std::string_view identifier) {
    bool partStart = true;
    for (const char c : identifier) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if (std::isalpha(u) || c == '_' || (!partStart && std::isdigit(u))) {
            partStart = false;
        } else {
            return false;
        }
    }
    // A name ending in a dot leaves partStart set, so "com." fails here, as does an empty name; a
    // single part such as "game" passes.
    return !identifier.empty() && !partStart;
}

void OpenStorePage(sdk::StoreLink& store, const std::string& applicationIdentifier, std::string_view suffix) {
    if (!IsPackageIdentifier(applicationIdentifier)) {
        engine::Log::Warning(
            "Conveyo -> the application identifier is not a package name; no store page opened");
        return;
    }
    store.OpenUrl("market://details?id=" + applicationIdentifier + std::string(suffix));
}

}  // namespace tidepool::services

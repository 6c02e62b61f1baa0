/*
 * Checks a link's form and journals it with the verdict instead of opening anything, so refused
 * links are recorded too.
 */
#include "sdk/store/LocalStoreLink.h"

#include <algorithm>

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalStoreLink::LocalStoreLink(engine::World& world, const SdkEnvironment& environment)
    : _journal(environment.JournalPath("store"), world.Time()) {}

bool LocalStoreLink::IsAcceptable(const std::string& url) {
    const bool knownScheme = url.starts_with("market://") || url.starts_with("https://");
    // No spaces, quotes or control characters: a link is one token, whatever opens it.
    const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
        // Bytes outside ASCII fail as well, whether char is signed or not.
        return c > ' ' && c < 127 && c != '"' && c != '\'' && c != '`' && c != '\\';
    });
    // The scheme must be in lower case, and 2048 bytes is the longest link accepted.
    return knownScheme && plain && url.size() <= 2048;
}

bool LocalStoreLink::OpenUrl(const std::string& url) {
    const bool accepted = IsAcceptable(url);
    _journal.Write("OpenURL", [&] { return Journal::Fields{{"url", url}, {"opened", accepted}}; });
    return accepted;
}

}  // namespace tidepool::sdk

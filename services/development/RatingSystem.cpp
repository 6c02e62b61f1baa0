/*
 * Leaves the identifier check and the opening of the page to OpenStorePage.
 */
#include "services/development/RatingSystem.h"

#include "services/StoreLinks.h"

namespace tidepool::services::development {

void RatingSystem::OpenRatePage() {
    OpenStorePage(_store, _applicationIdentifier, "");
}

}  // namespace tidepool::services::development

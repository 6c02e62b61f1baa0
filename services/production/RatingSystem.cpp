/*
 * Opens the store page of the application's own package by handing its identifier to the shared
 * store-link helper, with a fixed suffix appended for the review part.
 */
#include "services/production/RatingSystem.h"

#include "sdk/store/StoreLink.h"
#include "services/StoreLinks.h"

namespace tidepool::services::production {

RatingSystem::RatingSystem(sdk::StoreLink& store, RatingSystemConfig config,
                           std::string applicationIdentifier)
    : _store(store), _config(std::move(config)), _applicationIdentifier(std::move(applicationIdentifier)) {}

void RatingSystem::OpenRatePage() {
    OpenStorePage(_store, _applicationIdentifier, "&reviewId=0");
}

}  // namespace tidepool::services::production

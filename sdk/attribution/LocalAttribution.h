#pragma once

#include <set>

#include "sdk/attribution/AttributionSdk.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The attribution SDK on this machine. Event tokens and the app token are credentials: the journal shows
// only their fingerprints. Events before Start are not sent; an event repeating a transaction id is dropped,
// as the real SDK de-duplicates them. Journal: attribution.jsonl.
class LocalAttribution final : public AttributionSdk {
public:
    LocalAttribution(engine::World& world, const SdkEnvironment& environment);

    void Start(const AttributionConfig& config) override;
    void TrackEvent(const AttributionEvent& event) override;

    bool IsStarted() const { return _started; }

private:
    Journal _journal;
    bool _started = false;
    std::set<std::string> _transactionIds;
};

}  // namespace tidepool::sdk

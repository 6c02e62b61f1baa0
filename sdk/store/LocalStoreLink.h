#pragma once

#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/store/StoreLink.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The store on this machine: accepts market:// and https:// links made of printable characters, journals
// the link that would have opened and refuses anything else. Journal: store.jsonl.
class LocalStoreLink final : public StoreLink {
public:
    LocalStoreLink(engine::World& world, const SdkEnvironment& environment);

    bool OpenUrl(const std::string& url) override;

    static bool IsAcceptable(const std::string& url);

private:
    Journal _journal;
};

}  // namespace tidepool::sdk

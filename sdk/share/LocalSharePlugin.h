#pragma once

#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/share/SharePlugin.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The share plug-in on this machine: checks the call as the Java side would (class, method, argument
// count), writes the shared picture to <data>/sdk/shares/share_<n>.png and journals the share.
// Journal: share.jsonl.
class LocalSharePlugin final : public SharePlugin {
public:
    LocalSharePlugin(engine::World& world, const SdkEnvironment& environment);

    std::string CurrentActivity() const override {
        return _environment.applicationIdentifier + "/.MainActivity";
    }
    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<std::string>& arguments) override;

    int SharesMade() const { return _shares; }

private:
    std::string SavePicture(const std::string& base64);

    const SdkEnvironment& _environment;
    Journal _journal;
    int _shares = 0;
};

}  // namespace tidepool::sdk

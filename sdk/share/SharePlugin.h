#pragma once

#include <string>
#include <vector>

namespace tidepool::sdk {

// The bridge to the native Android share plug-in: static methods of a Java class, called with the engine's
// current activity as first argument and plain text arguments after it. Nothing passes through a shell.
class SharePlugin {
public:
    static constexpr const char* kClassName = "com.jovialux.jxshareplugin.SharePluginClass";

    virtual ~SharePlugin() = default;

    // A handle to the engine's current Android activity.
    virtual std::string CurrentActivity() const = 0;
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& arguments) = 0;
};

}  // namespace tidepool::sdk

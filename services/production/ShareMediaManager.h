#pragma once

#include <string>
#include <vector>

#include "services/IShareMediaManager.h"

namespace tidepool::sdk {
class SharePlugin;
}

namespace tidepool::services::production {

// Sharing through the native Android share plug-in; on any other platform every call does nothing. The
// picture goes as PNG in Base64 text (empty without a picture, or when the texture holds no pixels).
class ShareMediaManager final : public IShareMediaManager {
public:
    ShareMediaManager(sdk::SharePlugin& plugin, std::string platform)
        : _plugin(plugin), _platform(std::move(platform)) {}

    void ShareOnInstagram(const std::string& chooseText, const std::string& message,
                          const engine::RenderTexture* texture, InstagramShareType type) override;
    void ShareOnTwitter(const std::string& chooseText, const std::string& message,
                        const engine::RenderTexture* texture, TwitterShareType type) override;
    void ShareOnFacebook(const std::string& chooseText, const std::string& message,
                         const engine::RenderTexture* texture, FacebookShareType type) override;
    void NativeShare(const std::string& chooseText, const std::string& message,
                     const engine::RenderTexture* texture) override;

    // The picture as the plug-in takes it.
    static std::string EncodePicture(const engine::RenderTexture* texture);

private:
    // CHOOSER (no activity class) goes through the system chooser, anything else straight to the activity.
    void Share(const std::string& chooseText, const std::string& message,
               const engine::RenderTexture* texture, const char* targetPackage, const char* targetActivity);
    bool OnAndroid() const { return _platform == "Android"; }

    sdk::SharePlugin& _plugin;
    std::string _platform;
};

}  // namespace tidepool::services::production

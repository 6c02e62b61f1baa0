/*
 * Interface for sharing a text with an optional picture, either to one of three named networks or
 * through a general share. The calls return nothing, so a caller gets no outcome from them.
 */
#pragma once

#include <string>

#include "services/ShareTypes.h"

namespace tidepool::engine {
class RenderTexture;
}

namespace tidepool::services {

// Shares a text and an optional picture (null: none) through the native share plug-in.
class IShareMediaManager {
public:
    virtual ~IShareMediaManager() = default;

    // Each network has its own share type enum, so a type meant for another network does not
    // compile.
    virtual void ShareOnInstagram(const std::string& chooseText, const std::string& message,
                                  const engine::RenderTexture* texture, InstagramShareType type) = 0;
    virtual void ShareOnTwitter(const std::string& chooseText, const std::string& message,
                                const engine::RenderTexture* texture, TwitterShareType type) = 0;
    virtual void ShareOnFacebook(const std::string& chooseText, const std::string& message,
                                 const engine::RenderTexture* texture, FacebookShareType type) = 0;
    // Names no network, hence no share type.
    virtual void NativeShare(const std::string& chooseText, const std::string& message,
                             const engine::RenderTexture* texture) = 0;
};

}  // namespace tidepool::services

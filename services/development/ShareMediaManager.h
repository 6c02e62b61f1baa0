/*
 * Lets sharing calls be made without any effect: the bodies are empty, so texts, image and share
 * type are ignored and the caller gets no result back.
 */
#pragma once

#include "services/IShareMediaManager.h"

namespace tidepool::services::development {

// Simulated sharing: accepts every call and shares nothing.
class ShareMediaManager final : public IShareMediaManager {
public:
    // The texture pointer is never read in these methods, so null is accepted too.
    void ShareOnInstagram(const std::string&, const std::string&, const engine::RenderTexture*,
                          InstagramShareType) override {}
    void ShareOnTwitter(const std::string&, const std::string&, const engine::RenderTexture*,
                        TwitterShareType) override {}
    void ShareOnFacebook(const std::string&, const std::string&, const engine::RenderTexture*,
                         FacebookShareType) override {}
    void NativeShare(const std::string&, const std::string&, const engine::RenderTexture*) override {}
};

}  // namespace tidepool::services::development

/*
 * Turns a share request into one static call on the Android share plug-in. The app-specific
 * methods map their share type to an activity class name, or to null when the type has none, and
 * pass it to Share with the app's package; NativeShare passes neither. Share encodes the picture,
 * builds the argument list and picks the plug-in method from the targets it was given. No outcome
 * is returned to the caller.
 */
#include "services/production/ShareMediaManager.h"

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "sdk/common/Base64.h"
#include "sdk/common/Png.h"
#include "sdk/share/SharePlugin.h"

namespace tidepool::services::production {
namespace {
constexpr const char* kInstagram = "com.instagram.android";
constexpr const char* kTwitter = "com.twitter.android";
constexpr const char* kFacebook = "com.facebook.katana";
}  // namespace

std::string ShareMediaManager::EncodePicture(const engine::RenderTexture* texture) {
    if (!texture) return {};
    const auto png = sdk::EncodePng(texture->Width(), texture->Height(), texture->Pixels());
    // An empty encoding does not stop the share: the warning is logged and the empty string still
    // fills the picture's slot. A null texture returns earlier without a warning, since sharing
    // text alone is a normal case.
    if (png.empty()) {
        engine::Log::Warning("ShareMediaManager - the picture has no pixels to share; shared without it");
        return {};
    }
    return sdk::Base64Encode(png);
}

void ShareMediaManager::Share(const std::string& chooseText, const std::string& message,
                              const engine::RenderTexture* texture, const char* targetPackage,
                              const char* targetActivity) {
    // Checked before the arguments are built, so other platforms neither encode a PNG nor touch
    // the plug-in.
    if (!OnAndroid()) return;
    // The plug-in takes these by position, so the order matters and the picture keeps its slot
    // even when it is empty.
    std::vector<std::string> arguments{_plugin.CurrentActivity(), EncodePicture(texture), message,
                                       chooseText};
    // An activity may only come with a package; alone it would land in the package's slot.
    if (targetPackage) arguments.emplace_back(targetPackage);
    if (targetActivity) arguments.emplace_back(targetActivity);
    // The method has to match the argument count: NativeShare goes with four, ShareWithChooser
    // with five and ShareWithoutChooser with six. A Twitter TWEET, for example, has both targets
    // and so sends six.
    const char* method = !targetPackage   ? "NativeShare"
                         : targetActivity ? "ShareWithoutChooser"
                                          : "ShareWithChooser";
    _plugin.CallStatic(sdk::SharePlugin::kClassName, method, arguments);
}

void ShareMediaManager::ShareOnInstagram(const std::string& chooseText, const std::string& message,
                                         const engine::RenderTexture* texture, InstagramShareType type) {
    // Android finds an activity by its full class name, so these strings must match the target app
    // letter for letter.
    const char* activity =
        type == InstagramShareType::FEED    ? "com.instagram.share.handleractivity.ShareHandlerActivity"
        : type == InstagramShareType::STORY ? "com.instagram.share.handleractivity.StoryShareHandlerActivity"
                                            : nullptr;
    Share(chooseText, message, texture, kInstagram, activity);
}

void ShareMediaManager::ShareOnTwitter(const std::string& chooseText, const std::string& message,
                                       const engine::RenderTexture* texture, TwitterShareType type) {
    const char* activity = type == TwitterShareType::TWEET ? "com.twitter.composer.ComposerActivity"
                           : type == TwitterShareType::DM  ? "com.twitter.app.dm.DMActivity"
                                                           : nullptr;
    Share(chooseText, message, texture, kTwitter, activity);
}

void ShareMediaManager::ShareOnFacebook(const std::string& chooseText, const std::string& message,
                                        const engine::RenderTexture* texture, FacebookShareType type) {
    const char* activity =
        type == FacebookShareType::POST
            ? "com.facebook.composer.shareintent.ImplicitShareIntentHandlerDefaultAlias"
        : type == FacebookShareType::STORY
            ? "com.facebook.inspiration.shortcut.InspirationCameraExternalShareActivityTestA"
            : nullptr;
    Share(chooseText, message, texture, kFacebook, activity);
}

void ShareMediaManager::NativeShare(const std::string& chooseText, const std::string& message,
                                    const engine::RenderTexture* texture) {
    Share(chooseText, message, texture, nullptr, nullptr);
}

}  // namespace tidepool::services::production

/*
 * Checks a local share plugin and a local store link, which handle calls on the machine the tests
 * run on. The share test sends five calls, then reads the plugin's journal and the picture file it
 * names to see what was accepted. The link test passes addresses and checks only whether they are
 * taken.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "sdk/common/Base64.h"
#include "sdk/common/Png.h"
#include "sdk/share/LocalSharePlugin.h"
#include "sdk/store/LocalStoreLink.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

TEST(LocalSharePlugin, ChecksCallsLikeTheJavaSideAndKeepsTheSharedPicture) {
    testing::TempFolder folder;
    SdkEnvironment environment;
    environment.dataFolder = folder.Path();
    engine::World world;
    LocalSharePlugin plugin(world, environment);
    const std::string activity = plugin.CurrentActivity();
    // A single pixel of four channel bytes; the encoded bytes are kept to compare with the saved
    // file.
    const auto png = EncodePng(1, 1, {1, 2, 3, 255});

    plugin.CallStatic(SharePlugin::kClassName, "ShareWithChooser",
                      {activity, Base64Encode(png), "msg", "Share via", "com.twitter.android"});
    plugin.CallStatic(SharePlugin::kClassName, "NativeShare", {activity, "", "msg", "Share via"});
    // One argument short: NativeShare takes four, as in the call above.
    plugin.CallStatic(SharePlugin::kClassName, "NativeShare", {activity, "", "msg"});
    plugin.CallStatic("com.other.Class", "NativeShare", {activity, "", "msg", "Share via"});
    plugin.CallStatic(SharePlugin::kClassName, "NativeShare", {activity, "not base64!", "m", "c"});
    // The first, second and fifth calls count. A picture that cannot be decoded does not stop a
    // share, but a wrong argument count or class does.
    EXPECT_EQ(plugin.SharesMade(), 3);

    const auto lines = testing::JournalLines(folder.Path() / "sdk" / "share.jsonl", "CallStatic");
    // Rejected calls are journaled too, so there are five lines for three shares, in call order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["targetPackage"], "com.twitter.android");
    const std::filesystem::path saved = lines[0]["picture"].get<std::string>();
    std::ifstream in(saved, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, png);
    EXPECT_EQ(lines[1]["picture"], "");
    EXPECT_EQ(lines[2]["rejected"], "wrong argument count");
    EXPECT_EQ(lines[3]["rejected"], "unknown class");
    EXPECT_EQ(lines[4]["picture"], "<not a PNG>");
}

TEST(LocalStoreLink, OpensStoreAndWebLinksOnlyAndNeverAnythingAShellWouldRead) {
    engine::World world;
    LocalStoreLink store(world, SdkEnvironment{});
    EXPECT_TRUE(store.OpenUrl("market://details?id=com.jovialux.tidepool&reviewId=0"));
    EXPECT_TRUE(store.OpenUrl("https://play.google.com/store/apps/details?id=x"));
    // Two of these begin like an accepted market link and fail on the characters after it, so a
    // check of the prefix alone would not be enough.
    for (const char* bad :
         {"file:///etc/passwd", "market://details?id=x; rm -rf ~", "market://details?id=`id`",
          "javascript:alert(1)", "market://details?id=a\nb", ""})
        EXPECT_FALSE(store.OpenUrl(bad)) << bad;
}

}  // namespace
}  // namespace tidepool::sdk

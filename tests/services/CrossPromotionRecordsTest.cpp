/*
 * Feeds answer texts to ParseCrossPromotionResponse and checks which alternative of its result
 * comes back: a fill, an error or a parse error. Well-formed texts must give back the fields that
 * were written, while broken, oversized or badly linked ones must end as CrossPromotionParseError.
 * The other direction goes through ToJson, and at the end a manager is asked for an ad that must
 * not arrive.
 */
#include <gtest/gtest.h>

#include "services/CrossPromotionRecords.h"
#include "services/development/CrossPromotionManager.h"

namespace tidepool::services {
namespace {

// The hostile cases below are edited copies of this text, so both URLs must keep the exact
// spelling that is searched for there.
constexpr const char* kFill = R"({"status": "ok", "req_id": "r1", "extra": [1, 2],
    "project": {"store_url": "market://details?id=com.other", "bundle_id": "com.other"},
    "campaign": {"id": "c", "version": "2", "image_url": "https://cdn.example/img.png"},
    "strategy": {"id": "s", "version": "1"}})";

TEST(CrossPromotion, AWellFormedFillAndErrorAreRead) {
    const auto fill = ParseCrossPromotionResponse(kFill);
    ASSERT_TRUE(std::holds_alternative<CrossPromotionFillResponse>(fill));
    const auto& f = std::get<CrossPromotionFillResponse>(fill);
    EXPECT_EQ(f.req_id, "r1");
    EXPECT_EQ(f.project.store_url, "market://details?id=com.other");
    EXPECT_EQ(f.campaign.image_url, "https://cdn.example/img.png");

    const auto error = ParseCrossPromotionResponse(
        R"({"status": "error", "req_id": "r2", "code": "E1", "message": "no fill"})");
    ASSERT_TRUE(std::holds_alternative<CrossPromotionErrorResponse>(error));
    EXPECT_EQ(std::get<CrossPromotionErrorResponse>(error).code, "E1");
}

TEST(CrossPromotion, AnswersFromOutsideAreUntrusted) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The JSON is well formed, so only the 70000-character status or the unknown value in it can
    // get this text refused.
    const std::string huge =
        std::string(R"({"status": ")") + std::string(70000, 'x') + R"(", "req_id": "r"})";
    std::string replaced(kFill);
    // The quotes in the first link go in unescaped and end the JSON string early, which leaves
    // invalid JSON. The other three keep the JSON valid and differ from the good text only in
    // their link.
    const std::string badLinks[] = {"market://details?id=com.other\" onclick=\"x", "file:///etc/passwd",
                                    "javascript:alert(1)", "http://plain.example/app"};
    // The last entry holds the bytes FF and FE, which cannot occur in valid UTF-8.
    std::vector<std::string> hostile = {
        deep,
        huge,
        "[]",
        "not json",
        R"({"status": 1, "req_id": "r"})",
        R"({"status": "ok", "req_id": "r", "project": "x"})",
        std::string(R"({"status": "ok", "req_id": ")") + std::string(3000, 'r') + "\"}",
        "{\"status\": \"ok\", \"req_id\": \"\xff\xfe\"}"};
    for (const auto& link : badLinks) {
        std::string text(kFill);
        text.replace(text.find("market://details?id=com.other"),
                     std::string("market://details?id=com.other").size(), link);
        hostile.push_back(text);
    }
    std::string image(kFill);
    image.replace(image.find("https://cdn.example"), 19,
                  "market://cdn.example");  // an image must come over https
    hostile.push_back(image);
    // The failure message is cut to 80 characters because two of the texts are far too long to
    // print.
    for (const auto& text : hostile)
        EXPECT_TRUE(std::holds_alternative<CrossPromotionParseError>(ParseCrossPromotionResponse(text)))
            << text.substr(0, 80);
}

TEST(CrossPromotion, RequestsAreWrittenWithTheFieldNamesInOrder) {
    CrossPromotionRequestAction request;
    request.type = "request";
    request.meta.SetValues(3, "wifi", 1700000000000LL);
    request.placement.placement_type = "interstitial";
    const auto json = ToJson(request);
    // Position 0 means the text begins this way. An object that sorted its keys would put "meta"
    // before "type" and fail here.
    EXPECT_EQ(json.dump().find(R"({"type":"request","meta":{"udid":)"), 0u);
    EXPECT_EQ(json["meta"]["session_id"], 3);
    EXPECT_EQ(json["meta"]["client_ts"], 1700000000000LL);
    EXPECT_EQ(json["placement"]["placement_type"], "interstitial");

    CrossPromotionClickAction click;
    click.data.strategy.SetData("s", "1");
    click.data.campaign.SetData("c", "2");
    EXPECT_EQ(ToJson(click)["data"]["campaign"]["version"], "2");

    development::CrossPromotionManager manager;  // the exchange as this game carries it
    int loaded = 0;
    auto subscription = manager.OnCrossPromotionLoaded.Subscribe([&](auto) { ++loaded; });
    // No frame runs between the request and the checks, so they cover what RequestAd does before
    // it returns: no ad, no texture, no event.
    manager.RequestAd(1);
    EXPECT_FALSE(manager.IsAdLoaded());
    EXPECT_EQ(manager.GetAdTexture(), nullptr);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace tidepool::services

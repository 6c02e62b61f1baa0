// The authored content of Hit the Balloon: what the loader refuses, and what makes every variant playable
// (the states the code plays exist, the timings leave the walk done before a tap can count, the camera shows
// the balloon being hit above the timing bar).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBalloon.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonCharacter.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::minigames::hit_the_balloon {
namespace {

using Layout = HitTheWaterBalloonLayout;
using Bar = HitTheWaterBalloonBar;

// Reads the file afresh on every call, so a caller can change its copy without touching another's.
// A file that can't be opened gives an empty stream, and parsing that throws.
nlohmann::json ShippedJson() {
    std::ifstream file(engine::Assets::Path(Layout::kFile));
    return nlohmann::json::parse(file);
}

// Turns the changed JSON back into text and sends it through the engine's own parser, because the
// layout is built from the engine's JSON value and not from nlohmann's. "layouts.json" is only the
// name passed along with the text; no file is read here.
Layout Parse(const nlohmann::json& json) {
    return Layout::FromJson(engine::ParseJson(json.dump(), "layouts.json"));
}

// Looks a state up by the hash of its name in the controller's first layer. Controllers are loaded
// once and kept in a static map for the rest of the run, which keeps the returned reference valid
// after the call. A missing state throws, and that is what the EXPECT_NO_THROW checks below depend
// on.
const engine::AnimatorState& State(const char* controller, std::string_view name) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> loaded;
    auto it = loaded.find(controller);
    if (it == loaded.end())
        it = loaded
                 .emplace(controller, engine::AnimatorController::Load(engine::Assets::Path(
                                          "animators/" + std::string(controller) + ".json")))
                 .first;
    const engine::AnimatorLayer& layer = it->second->Layers().at(0);
    const int index = layer.FindState(engine::AnimatorHash(name));
    // FindState reports a miss as a negative index. Stopping here keeps the cast below from
    // turning it into a huge subscript.
    if (index < 0) throw std::runtime_error(std::string(controller) + " has no state " + std::string(name));
    return layer.states[static_cast<size_t>(index)];
}

TEST(HitTheBalloonContentTest, TheLoaderRefusesWhatCannotBePlayedNamingTheField) {
    struct Case {
        const char* name;
        // Edits a fresh copy of the shipped JSON in place, so each case breaks one thing and
        // leaves the rest valid.
        std::function<void(nlohmann::json&)> spoil;
        // The path to the broken field, with its list indexes, which has to appear somewhere in
        // the error message.
        const char* field;
    };
    const Case cases[] = {
        {"no variant", [](nlohmann::json& j) { j["variants"] = nlohmann::json::array(); }, "variants"},
        {"a variant without balloons",
         [](nlohmann::json& j) { j["variants"][1]["balloons"] = nlohmann::json::array(); },
         "variants[1].balloons"},
        {"a negative waiting time",
         [](nlohmann::json& j) { j["variants"][0]["balloons"][2]["waitTime"] = -0.5; },
         "variants[0].balloons[2].waitTime"},
        {"a waiting time that is no number",
         [](nlohmann::json& j) { j["variants"][0]["balloons"][0]["waitTime"] = "long"; },
         "variants[0].balloons[0].waitTime"},
        {"an unknown mesh", [](nlohmann::json& j) { j["scene"]["props"][0]["mesh"] = "Teapot"; },
         "scene.props[0].mesh"},
        {"no camera", [](nlohmann::json& j) { j["scene"].erase("camera"); }, "scene.camera"},
    };
    // The unspoiled file has to load first, or a refusal below could come from something other
    // than the spoiled field.
    EXPECT_NO_THROW(Parse(ShippedJson()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json json = ShippedJson();
        c.spoil(json);
        try {
            Parse(json);
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& error) {
            // Only an AssetError gets here. Another exception type leaves the loop and fails the
            // whole test.
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
}

// Compares addresses, so a copy with equal content would not pass. With 3 variants, index 4 wraps
// to 1 and index -1 gives the last one. The layout needs at least two variants, because
// variants[1] is read directly.
TEST(HitTheBalloonContentTest, AVariantIndexBeyondTheAuthoredOnesPlaysThemAgainFromTheFirst) {
    const Layout layout = Layout::Load();
    const int count = static_cast<int>(layout.variants.size());
    engine::LogCapture log;
    EXPECT_EQ(&layout.VariantAt(1), &layout.variants[1]);
    // Has to stand before the out-of-range calls, since those do log a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(&layout.VariantAt(count + 1), &layout.variants[1]);
    EXPECT_EQ(&layout.VariantAt(-1), &layout.variants.back());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no variant"));
}

TEST(HitTheBalloonContentTest, EveryStateTheGamePlaysIsAuthored) {
    for (const char* state : {Bar::kEnterState, Bar::kScaleState, Bar::kIdleState, Bar::kExitState})
        EXPECT_NO_THROW(State("balloon_bar", state)) << state;
    // A default-made Parts carries the state names written in the code, so renaming one there
    // without the animator asset fails here.
    HitTheWaterBalloonCharacter::Parts names;
    for (const std::string& state : {names.walkAnim, names.fallAnim, names.jumpHit})
        EXPECT_NO_THROW(State("balloon_character", state)) << state;
    EXPECT_NO_THROW(State("balloon_arm", names.hitAnim));
    EXPECT_NO_THROW(
        State(HitTheWaterBalloonBalloon::kAnimatorController, HitTheWaterBalloonBalloon::kPopState));
}

// After a good tap the next bar comes in and its indicator runs while the character walks on; a tap can
// only count from the middle of the indicator, and by then the walk must be over (a walk asked for during a
// walk is ignored, and the hit waits for the walk).
TEST(HitTheBalloonContentTest, TheWalkEndsBeforeTheNextTapCanCount) {
    constexpr double kFrame = 1.0 / 60.0;
    // Seconds from the start of the bar's entry to the first moment a tap can be good. If the
    // entry took 0.3 s, the indicator 1 s and the fraction were 0.5, this would be 0.3 + 1 * 0.5 =
    // 0.8 s.
    const double earliestGoodTap =
        static_cast<double>(State("balloon_bar", Bar::kEnterState).length) +
        static_cast<double>(State("balloon_bar", Bar::kScaleState).length) * Bar::kGreenFraction;
    // One frame is added to the walk's length, and the check below asks for two more, so the walk
    // has three frames (0.05 s) to spare.
    const double walkEnd = static_cast<double>(State("balloon_character", "Walk").length) + kFrame;
    EXPECT_GT(earliestGoodTap, walkEnd + 2 * kFrame);
    EXPECT_NEAR(State("balloon_character", "Walk").length, HitTheWaterBalloonCharacter::kWalkDuration, 1e-4f)
        << "the walk animation lasts as long as the move";
    EXPECT_LT(State("balloon_arm", "Hit").length, earliestGoodTap) << "one swing ends before the next";
    // The last balloon has to pop while the jump-hit is still playing, so a longer delay needs a
    // longer animation.
    EXPECT_LT(HitTheWaterBalloonMiniGameManager::kLastPopDelay, State("balloon_character", "JumpHit").length);
}

// The balloon being hit, and the character, sit in the picture between the edges and above the timing bar.
TEST(HitTheBalloonContentTest, TheCameraShowsEveryBalloonAsItIsHitAboveTheBar) {
    const Layout layout = Layout::Load();
    engine::World world;
    engine::GameObject& cameraObject = world.MainScene().CreateGameObject("Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(layout.cameraFieldOfView);
    // The rotation is set once for all balloons; only the position changes in the loop.
    cameraObject.transform().SetEulerAngles(layout.cameraEulerAngles);
    // The bar's top edge, as a part of the screen height: its anchor plus half its height.
    const nlohmann::json bar = ShippedJson()["bar"];
    // Worked out from the raw JSON in viewport units, where 0 is the bottom and 1 the top. An
    // anchor of 0.2 and a height of 200 on a 2000-high reference would give 0.2 + 0.5 * 200 / 2000
    // = 0.25.
    const float barTop = bar["anchorMax"][1].get<float>() +
                         0.5f * bar["sizeDelta"][1].get<float>() / layout.canvasReferenceResolution.y;
    // A positive z means the point is in front of the camera; without that check, x and y could
    // look right for a point behind it.
    auto onScreen = [&](engine::Vector3 point, const std::string& what) {
        const engine::Vector3 viewport = camera.WorldToViewportPoint(point);
        EXPECT_GT(viewport.z, 0.f) << what;
        EXPECT_GT(viewport.x, 0.1f) << what;
        EXPECT_LT(viewport.x, 0.9f) << what;
        EXPECT_GT(viewport.y, barTop + 0.05f) << what;
        EXPECT_LT(viewport.y, 0.85f) << what << " (under the game panel's top row)";
    };
    for (const Layout::Variant& variant : layout.variants) {
        for (size_t i = 0; i < variant.balloons.size(); ++i) {
            // Balloon i is hit after i walks, so the first is at 0 and the third two walks
            // further. The camera gets the same shift, as it has moved along by then.
            const float z = HitTheWaterBalloonCharacter::kWalkDistance * static_cast<float>(i);
            cameraObject.transform().SetPosition(layout.characterStart + layout.cameraOffset +
                                                 engine::Vector3(0, 0, z));
            const Layout::Balloon& balloon = variant.balloons[i];
            const std::string what = variant.name + " balloon " + std::to_string(i);
            // The balloon's side and height are offsets from where the character stands for this
            // hit, not from the world's origin.
            onScreen(layout.characterStart + engine::Vector3(balloon.side, balloon.height, z), what);
            // A point 0.9 above the character's position stands in for the character.
            onScreen(layout.characterStart + engine::Vector3(0, 0.9f, z), what + ": the character");
        }
    }
}

}  // namespace
}  // namespace tidepool::minigames::hit_the_balloon

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/scenery/SceneryProp.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::hit_the_balloon {

// The authored numbers of Hit the Balloon (assets/minigames/hit_the_balloon/layouts.json): where the
// character starts and how the camera looks at it, the beach around the path, the lighting, the timing bar's
// UI (under "bar", read by ui::UILayout) and the variants, each a row of balloons with the time the player
// may still wait once the indicator has settled.
//
// The balloons stand along the character's path, one walk apart: balloon k at the start's z plus k walks,
// so the character always stops beside the next one. Only their side, height and colour are authored.
struct HitTheWaterBalloonLayout {
    static constexpr std::string_view kFile = "minigames/hit_the_balloon/layouts.json";

    // A primitive of the beach: sand, sea, a parasol.
    using Prop = scenery::SceneryProp;
    struct Balloon {
        float waitTime = 1;  // seconds the player may still wait after the indicator has settled
        float side = 1;      // x beside the path
        float height = 1.5f;
        engine::Color color = engine::Color::White();
    };
    struct Variant {
        std::string name;
        std::vector<Balloon> balloons;
    };
    struct CharacterLook {
        engine::Color skin, shirt, shorts, stick;
        engine::Color hair{0.29f, 0.18f, 0.1f, 1};
    };

    engine::Vector3 characterStart{0};
    CharacterLook character;
    // The camera's pose relative to the character's start; it then follows the character's walks.
    engine::Vector3 cameraOffset{0};
    engine::Vector3 cameraEulerAngles{0};
    float cameraFieldOfView = 60;
    engine::Color cameraBackground = engine::Color::Black();
    engine::Color postColor = engine::Color::White();
    engine::Color splashColor = engine::Color::White();
    std::vector<Prop> props;
    core::LightAndShadowSettings lighting;
    // The sorting order of the mini-game's canvas: above the frozen picture, below the game's UI.
    int canvasSortingOrder = -10;
    engine::Vector2 canvasReferenceResolution{1080, 1920};
    float canvasMatchWidthOrHeight = 0.5f;
    std::vector<Variant> variants;

    // Throws engine::AssetError naming the file and the field for anything missing, of the wrong type or out
    // of range (no variant, a variant without balloons, a negative waiting time).
    static HitTheWaterBalloonLayout Load();
    static HitTheWaterBalloonLayout FromJson(const engine::JsonField& root);

    // The variant a level plays. An index beyond the authored variants plays them again from the first, so a
    // level table that names more variants than exist still plays (and says so in the log).
    const Variant& VariantAt(int index) const;
};

}  // namespace tidepool::minigames::hit_the_balloon

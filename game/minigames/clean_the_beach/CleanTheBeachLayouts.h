#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/water_cannon/WaterCannonLook.h"

namespace tidepool::minigames::clean_the_beach {

// One castle as a level designer places it: where it stands on the sand, how big it is (its footprint
// across) and how many seconds of spray crash it.
struct CleanTheBeachCastle {
    engine::Vector3 position{0};
    float size = 1.f;
    float killTime = 1.f;

    // The middle of its trigger volume, where a jet aimed at the castle points.
    engine::Vector3 AimPoint() const { return position + engine::Vector3{0, size * 0.55f, 0}; }
};

// A beach ball the jet can knock away; one that sinks goes under when it reaches the sea.
struct CleanTheBeachProp {
    engine::Vector3 position{0};
    float diameter = 0.6f;
    engine::Color color{1, 1, 1, 1};
    bool sink = false;
};

// One layout (one variant of the mini-game).
struct CleanTheBeachLayout {
    std::string name;
    std::vector<CleanTheBeachCastle> castles;
    std::vector<CleanTheBeachProp> props;
    // The tutorial hand drags from here to the first castle.
    engine::Vector3 tutorialFrom{0};
};

// What every layout shares: camera, beach, sea and colours.
struct CleanTheBeachScene {
    engine::Vector3 cameraPosition{0};
    engine::Vector3 cameraEulerAngles{0};
    float fieldOfView = 60.f;
    engine::Color skyColor{0.55f, 0.8f, 0.97f, 1};
    // The sand runs from behind the cannon to the shore line; the sea beyond it.
    float beachWidth = 16.f;
    float shoreZ = 14.f;
    float seaDepth = 10.f;
    engine::Color sandColor{0.93f, 0.83f, 0.6f, 1};
    engine::Color seaColor{0.2f, 0.55f, 0.85f, 0.85f};
    engine::Color castleColor{0.88f, 0.72f, 0.45f, 1};
    engine::Color towerColor{0.8f, 0.63f, 0.38f, 1};
    engine::Color flagColor{0.9f, 0.2f, 0.25f, 1};
    engine::Color barFrameColor{0.15f, 0.15f, 0.18f, 1};
    engine::Color barFillColor{0.35f, 0.85f, 0.3f, 1};
    // Height of a castle's health bar above its top.
    float barClearance = 0.5f;
};

// assets/minigames/clean_the_beach/layouts.json: {"scene": {...}, "cannon": {...WaterCannonLook...},
// "lighting": {...core::LightAndShadowSettings...}, "variants": [{"name", "tutorialFrom", "castles":
// [{"position", "size", "killTime"}], "props": [{"position", "diameter", "color", "sink"}]}]}. Loading
// rejects, naming the file and the field: no variants, a layout without castles, a kill time or size that
// is not more than 0, and a castle the cannon cannot aim at within its limits or reach with its jet.
struct CleanTheBeachLayouts {
    CleanTheBeachScene scene;
    water_cannon::WaterCannonLook cannon;
    core::LightAndShadowSettings lighting;
    std::vector<CleanTheBeachLayout> layouts;

    static CleanTheBeachLayouts Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultPath();
};

}  // namespace tidepool::minigames::clean_the_beach

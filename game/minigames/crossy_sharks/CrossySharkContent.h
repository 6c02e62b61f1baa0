#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::crossy_sharks {

// One shark of a layout: the lane it patrols (its world z), where it starts, which way it swims first and
// the seconds one full crossing of the lane takes.
struct CrossySharkSharkPlacement {
    float laneZ = 0;
    float startX = 0;
    bool goingLeft = true;
    float animTime = 4;
};

// One layout (one of the template's level prefabs): the swimmers in queue order, element 0 standing at
// the start, and the sharks.
struct CrossySharkLayout {
    std::string name;
    std::vector<engine::Vector3> swimmers;
    std::vector<CrossySharkSharkPlacement> sharks;
};

// What every layout shares: the camera, the water and the shore, the dock at the end of the water, the
// colours. The dock belongs to the template, so every layout ends at the same finish line.
struct CrossySharkScene {
    engine::Vector3 cameraPosition{0, 7, -1.3f};
    engine::Vector3 cameraEulerAngles{65, 0, 0};
    float cameraFieldOfView = 60;
    engine::Color skyColor{0.49f, 0.78f, 0.89f, 1};
    float finishLineZ = 5.5f;
    engine::Vector3 dockPosition{0, 0, 5.5f};
    // Local to the dock; saved swimmer k goes to slot k.
    std::vector<engine::Vector3> dockSlots;
    engine::Vector3 counterPosition{0, 1.2f, 1.2f};  // local to the dock
    engine::Color waterColor{0.12f, 0.53f, 0.72f, 1};
    engine::Color laneColor{0.09f, 0.45f, 0.64f, 1};
    engine::Color shoreColor{0.95f, 0.85f, 0.63f, 1};
    engine::Color dockColor{0.55f, 0.36f, 0.2f, 1};
    engine::Color sharkColor{0.45f, 0.5f, 0.56f, 1};
    // The swimmers' skin and hair, the foam at the shore and the light ripples on the water.
    engine::Color skinColor{0.98f, 0.8f, 0.66f, 1};
    engine::Color hairColor{0.35f, 0.22f, 0.13f, 1};
    engine::Color foamColor{0.93f, 0.98f, 1.f, 1};
    engine::Color rippleColor{0.75f, 0.92f, 1.f, 0.6f};
    // The ring colour of each swimmer in queue order, repeating.
    std::vector<engine::Color> swimmerColors;
    // Where the water is drawn, in x (the sharks turn at -3 and +3, a little inside it).
    float waterHalfWidth = 6;
    // The mini-game's sky, ambient light and shadows (see LightAndShadowSettings::FromJson).
    core::LightAndShadowSettings lighting;
};

// The authored content of Crossy Sharks, assets/minigames/crossy_sharks/layouts.json:
//   { "scene": { ... every member optional, see CrossySharkScene ... },
//     "layouts": [ { "name": "...", "swimmers": [[x, y, z], ...],
//                    "sharks": [ { "laneZ": 1.14, "startX": -1, "goingLeft": true, "animTime": 4 }, ... ] } ]
//                    }
// Loading rejects, naming the file and the field: no layout, a layout with fewer swimmers than the three
// to save, a shark outside the lane ends or with no crossing time, a lane that is not between the start
// and the finish line, fewer than three dock slots, and no swimmer colour.
struct CrossySharkContent {
    CrossySharkScene scene;
    std::vector<CrossySharkLayout> layouts;

    static CrossySharkContent Load(const std::filesystem::path& file);
    static CrossySharkContent FromJson(const engine::JsonField& root);
    static std::filesystem::path DefaultPath();
};

}  // namespace tidepool::minigames::crossy_sharks

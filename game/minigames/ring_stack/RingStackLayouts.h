#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/ring_stack/RingColors.h"

namespace tidepool::minigames::ring_stack {

// One pole as a level designer places it: where it stands, how many rings it holds when full and the
// rings it starts with, bottom first.
struct RingStackPoleLayout {
    engine::Vector3 position{0};
    int maxCapacity = 0;
    std::vector<RingColors> rings;
};

// One level (one variant of the mini-game).
struct RingStackLevelLayout {
    std::string name;
    // Height of every pole's control point: where a picked-up ring rises to and the plane it is carried in.
    float controlHeight = 0;
    // The tutorial hand drags from this pole to that one.
    int tutorialFrom = 0;
    int tutorialTo = 1;
    std::vector<RingStackPoleLayout> poles;
};

// How every level looks: camera, sizes and colours.
struct RingStackLook {
    engine::Vector3 cameraPosition{0};
    engine::Vector3 cameraRotation{0};  // Euler degrees
    float fieldOfView = 60;
    engine::Color background{0, 0, 0, 1};
    engine::Color groundColor{1, 1, 1, 1};
    // The sea behind the beach, and the foam along its edge.
    engine::Color seaColor{0.16f, 0.6f, 0.84f, 1};
    engine::Color foamColor{0.94f, 0.98f, 1, 1};
    engine::Color poleColor{1, 1, 1, 1};
    engine::Color baseColor{1, 1, 1, 1};
    // Indexed by RingColors; None is unused.
    std::array<engine::Color, kRingColorCount> ringColors{};
    float ghostAlpha = 0.35f;
    float ringDiameter = 1;
    float ringHeight = 0.25f;
    // Distance between the centres of two rings stacked on a pole.
    float slotSpacing = 0.3f;
    float poleDiameter = 0.2f;
    float baseDiameter = 1.3f;
    float baseHeight = 0.15f;
    // How far a pole reaches above its top slot.
    float poleTopMargin = 0.2f;
    // Half-size of a pole's input area around the pole, in x and z.
    float inputHalfWidth = 0.6f;
    // Seconds of one drag of the tutorial hand.
    float tutorialHandSeconds = 1;

    // Height of the centre of slot k above the pole's foot.
    float SlotHeight(int k) const {
        return baseHeight + ringHeight * 0.5f + slotSpacing * static_cast<float>(k);
    }
    // Height of the top of a pole of that capacity.
    float PoleHeight(int maxCapacity) const {
        return SlotHeight(maxCapacity - 1) + ringHeight * 0.5f + poleTopMargin;
    }
    engine::Color GhostColor(RingColors color) const;
};

// assets/minigames/ring_stack/layouts.json: the look, the lighting and, under "variants", the files of the
// levels in variant order (paths relative to layouts.json). Loading rejects, naming the file and the field:
// no levels, a level with fewer than two poles, a pole with no room or more rings than room, a ring of
// colour None or of no colour at all, a tutorial that does not show a move the rules allow at the start, a
// control height that does not clear every pole of its level.
struct RingStackLayouts {
    RingStackLook look;
    core::LightAndShadowSettings lighting;
    std::vector<RingStackLevelLayout> levels;

    static RingStackLayouts Load(const std::filesystem::path& layoutsFile);
    static std::filesystem::path DefaultPath();
};

}  // namespace tidepool::minigames::ring_stack

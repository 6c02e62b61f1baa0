#pragma once

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"
#include "game/minigames/sun_bed_sorting/ObjectToSortType.h"
#include "game/minigames/sun_bed_sorting/PositionSetType.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingLevel.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::sun_bed_sorting {

// One sun bed: where it stands, how far it is turned about the vertical and how many places it has. Its
// places are one group; they lie along the bed's length, placeSpacing apart, on its top.
struct SunBedLayout {
    engine::Vector3 position{0};
    float yaw = 0;  // degrees
    int places = 3;
};

// How the beach looks: camera, sizes and colours.
struct SunBedSortingLook {
    engine::Vector3 cameraPosition{0};
    engine::Vector3 cameraRotation{0};  // Euler degrees
    float fieldOfView = 50;
    engine::Color background{0.55f, 0.8f, 0.95f, 1};
    engine::Color sandColor{0.93f, 0.84f, 0.62f, 1};
    engine::Color seaColor{0.15f, 0.55f, 0.8f, 1};
    engine::Color bedFrameColor{1, 1, 1, 1};
    engine::Color bedCushionColor{1, 1, 1, 1};
    engine::Color parasolPoleColor{1, 1, 1, 1};
    engine::Color parasolColor{1, 1, 1, 1};
    // Indexed by ObjectToSortType (Red, Blue, Green).
    std::array<engine::Color, kObjectColorCount> itemColors{};
    engine::Color ghostColor{1, 1, 1, 0.3f};       // a free place
    engine::Color ghostPlaceColor{1, 1, 0, 0.6f};  // the place a dragged item will drop into
    // Distance between the centres of two places on a bed.
    float placeSpacing = 1;
    float bedWidth = 1.1f;
    // Height of the bed's top above its foot: where the items rest.
    float bedHeight = 0.4f;
    // The item's box (the model and its trigger, which picks it up and finds the places).
    float itemSize = 0.6f;
    // The place's trigger, a box around its pivot inside the box of an item resting there.
    float placeTriggerSize = 0.3f;
    std::vector<engine::Vector3> parasols;
};

// assets/minigames/sun_bed_sorting/layouts.json: the look, the lighting, how a dragged item follows the
// finger, the beds (one group each, kPlaceCount places in all) and the levels in variant order. Loading
// rejects, naming the file and the field: beds whose places do not add up to kPlaceCount, a place trigger not
// inside a resting item's box, items so big that one could touch two places of a bed at once, no levels, a
// level without kPlaceCount entries or with an unknown entry, and a level that cannot be won (a colour whose
// count is not a multiple of three, more colour triples than beds of three places or more, no free place to
// move into).
struct SunBedSortingContent {
    SunBedSortingLook look;
    core::LightAndShadowSettings lighting;
    PositionSetType positionSetType = PositionSetType::StaticY;
    std::vector<SunBedLayout> beds;
    std::vector<SunBedSortingLevel> levels;

    // Where place i's pivot rests, relative to the template's root.
    engine::Vector3 PlacePosition(int place) const;
    // The bed of place i and its index on that bed.
    std::pair<int, int> BedOf(int place) const;

    static SunBedSortingContent Load(const std::filesystem::path& file);
    static SunBedSortingContent FromJson(const engine::JsonField& root);
    static std::filesystem::path DefaultPath();
};

}  // namespace tidepool::minigames::sun_bed_sorting

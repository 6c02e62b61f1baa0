#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::chicken_fight {

// One authored arena: its colours and the duel's tempo. The timing windows themselves are fixed fractions of
// a cycle (ChickenFightTiming), so a faster circle asks for quicker hands, not for other windows.
struct ChickenFightVariant {
    std::string name;
    float circleCycleSeconds = 1.2f;  // one loop of a timing circle
    float barSweepSeconds = 1.6f;     // one sweep of the finish-him bar
    engine::Color sand{0.93f, 0.84f, 0.62f, 1};
    engine::Color ring{0.85f, 0.33f, 0.28f, 1};
    engine::Color rope{1, 1, 1, 1};
    engine::Color post{0.25f, 0.3f, 0.45f, 1};
    engine::Color player{1, 1, 1, 1};
    engine::Color playerBand{0.2f, 0.45f, 0.95f, 1};
    engine::Color enemy{0.45f, 0.27f, 0.15f, 1};
    engine::Color enemyBand{0.9f, 0.15f, 0.15f, 1};
};

// assets/minigames/chicken_fight/layouts.json:
//   { "fightersMaxHealth": 3, "lighting": { ...core::LightAndShadowSettings... },
//     "variants": [ { "name": "Noon", "circleCycleSeconds": 1.3, "barSweepSeconds": 1.7,
//                     "colors": { "sand": "#EED69E", "ring": ..., "rope": ..., "post": ..., "player": ...,
//                                 "playerBand": ..., "enemy": ..., "enemyBand": ... } }, ... ] }
// Loading rejects, naming the file and the field: no variants, fewer than one heart, and a circle cycle or
// bar sweep shorter than kMinCycleSeconds (no hand can hit a window that brief).
struct ChickenFightLayout {
    static constexpr float kMinCycleSeconds = 0.5f;

    int fightersMaxHealth = 3;
    core::LightAndShadowSettings lighting;
    std::vector<ChickenFightVariant> variants;

    // Variant index wraps around the authored ones, so a level table naming more variants than exist still
    // plays.
    const ChickenFightVariant& Variant(int index) const;

    static ChickenFightLayout FromJson(const engine::JsonField& root);
    static ChickenFightLayout Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultPath();
};

}  // namespace tidepool::minigames::chicken_fight

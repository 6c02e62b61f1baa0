#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class Transform;
}

namespace tidepool::minigames::clean_the_beach {

class CastleCollider;

// One castle layout, on the root of its copy: the castles to crash (all of them win the level) and the
// point the tutorial hand drags from.
class CleanBeachLevelData final : public engine::Behaviour {
public:
    std::vector<engine::Ref<CastleCollider>> CastleColliders;
    engine::Ref<engine::Transform> TutorialFrom;
};

}  // namespace tidepool::minigames::clean_the_beach

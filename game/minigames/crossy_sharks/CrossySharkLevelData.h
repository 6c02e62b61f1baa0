#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class Transform;
}

namespace tidepool::minigames::crossy_sharks {

class CrossySharkSwimmer;

// One layout, on the root of the layout's objects: the swimmers in queue order (element 0 stands at the
// start) and the marker whose world z is where the water ends and the dock begins.
class CrossySharkLevelData final : public engine::Component {
public:
    std::vector<engine::Ref<CrossySharkSwimmer>> RoadMoneys;
    engine::Ref<engine::Transform> FinishLine;
};

}  // namespace tidepool::minigames::crossy_sharks

#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace tidepool::engine {
class GameObject;
}

namespace tidepool::services {

// A behaviour that only hosts routines (the ad load routines, cross-promotion requests), on its own child
// object so that its routines live and die with that object.
class RoutineRunner final : public engine::Behaviour {
public:
    static RoutineRunner& Create(engine::GameObject& parent, std::string name);
};

}  // namespace tidepool::services

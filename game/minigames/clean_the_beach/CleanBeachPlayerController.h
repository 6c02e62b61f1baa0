#pragma once

#include "engine/core/Ref.h"
#include "game/minigames/water_cannon/WaterCannonController.h"

namespace tidepool::minigames::clean_the_beach {

class CleanTheBeachMiniGameManager;

// Clean the Beach's water cannon: the shared cannon with the default aim limits, whose first press ends the
// tutorial hand and whose every release stops the castles' damage at once, even while the jet's exit still
// reaches into a castle.
class CleanBeachPlayerController final : public water_cannon::WaterCannonController {
public:
    // Template set-up, by the builder.
    void SetManager(CleanTheBeachMiniGameManager& manager) { _manager = manager; }

protected:
    void OnFirstPress() override;
    void OnJetReleased() override;

private:
    engine::Ref<CleanTheBeachMiniGameManager> _manager;
};

}  // namespace tidepool::minigames::clean_the_beach

#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "game/minigames/crossy_sharks/CrossySharkLevelData.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/minigames/crossy_sharks/CrossySharkShark.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"
#include "game/minigames/crossy_sharks/CrossySharksTemplate.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::minigames::crossy_sharks::testing {

// One Crossy Sharks mini-game on its own, the way the stand-alone harness runs it: the template copied and
// activated with a variant, next to a live services facade whose analytics journal shows what was sent.
// No level flow and no UI: the second chance is asked for and logged, nobody answers it.
class CrossySharksHarness {
public:
    explicit CrossySharksHarness(int minigameLevelIndex = 0) {
        // The analytics back ends take a moment to initialise; what the mini-game reports from its start on
        // should reach them.
        world.RunFrames(30);
        const core::MiniGameTemplateRegistration registration = CrossySharksTemplate::Registration();
        world.Prefabs().Register(registration.prefabName, registration.builder);
        engine::GameObject& staging = world.MainScene().CreateGameObject("Staging");
        staging.SetActive(false);
        engine::GameObject* copy =
            world.Instantiate(std::string(CrossySharksTemplate::kPrefabName), &staging.transform(), true);
        copy->SetActive(false);
        copy->transform().SetParent(nullptr, true);
        manager = copy->GetComponent<CrossySharkMiniGameManager>();
        manager->ActivateMiniGame(minigameLevelIndex);
    }

    CrossySharkLevelData& Level() const { return *manager->LevelData(); }
    CrossySharkSwimmer& Swimmer(size_t index) const { return *Level().RoadMoneys.at(index); }
    std::vector<CrossySharkShark*> Sharks() const {
        return manager->gameObject().GetComponentsInChildren<CrossySharkShark>();
    }

    // A press and release at the middle of the screen, one frame apart.
    void Tap() {
        const engine::Vector2 centre(world.Screen().width / 2.f, world.Screen().height / 2.f);
        auto& events = world.System<engine::EventSystem>();
        events.PointerDown(0, centre);
        world.Frame();
        events.PointerUp(0, centre);
        world.Frame();
    }
    void RunFor(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // The parameters of every "GD_CrossySharks_StageComplete" event, as the analytics back end received
    // them: {LevelNumber, StageIndex, SwimmersLeft}.
    std::vector<std::vector<long>> StageEvents() const {
        std::vector<std::vector<long>> events;
        for (const auto& line :
             services::testing::JournalLines(services.Journal("firebase_analytics"), "LogEvent")) {
            if (line["name"] != "GD_CrossySharks_StageComplete") continue;
            std::vector<long> values;
            for (const auto& parameter : line["parameters"]) values.push_back(parameter["value"].get<long>());
            events.push_back(values);
        }
        return events;
    }

    services::testing::ServicesWorld services;
    engine::World& world = services.world;
    CrossySharkMiniGameManager* manager = nullptr;
};

}  // namespace tidepool::minigames::crossy_sharks::testing

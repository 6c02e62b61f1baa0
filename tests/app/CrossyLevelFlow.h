#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tidepool/LevelTranscript.h"
#include "app/tidepool/TidepoolGame.h"
#include "bots/Autoplayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/crossy_sharks/CrossySharkButton.h"
#include "game/minigames/crossy_sharks/CrossySharkLevelData.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/minigames/crossy_sharks/CrossySharkShark.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "sdk/common/Journal.h"
#include "tests/game/GameTestWorld.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::app::testing {

using minigames::crossy_sharks::CrossySharkMiniGameManager;

// The start-up scene with the game's playable mini-games and a level order of Crossy Sharks levels only,
// on the virtual clock, the SDK journals in a temp folder and the level transcript of the executable
// listening from before the first load. Play goes through the event system: the bots, or the helpers below.
class CrossyLevelFlow {
    // First, so that it goes last: the world's stand-ins write into it until they die.
    sdk::testing::TempFolder _folder;
    std::filesystem::path _journalFolder;

public:
    struct Setup {
        engine::SettingsStore* store = nullptr;  // a store the test keeps across two starts
        std::function<void(services::ConveyoOptions&)> services;
        const sdk::testing::TempFolder* journals = nullptr;  // the folder of an earlier start, to share it
    };

    CrossyLevelFlow() : CrossyLevelFlow(Setup()) {}
    explicit CrossyLevelFlow(Setup setup) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = TidepoolGame::PlayableMiniGames();
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Aa};
        options.completeStartUp = false;
        const std::filesystem::path folder = (setup.journals ? *setup.journals : _folder).Path();
        options.services = [folder, change = setup.services](services::ConveyoOptions& services) {
            services.sdk.dataFolder = folder;
            if (change) change(services);
        };
        game = setup.store
                   ? std::make_unique<tidepool::testing::GameTestWorld>(*setup.store, std::move(options))
                   : std::make_unique<tidepool::testing::GameTestWorld>(std::move(options));
        _journalFolder = folder;
        transcript = &World().MainScene().CreateGameObject("LevelTranscript").AddComponent<LevelTranscript>();
        transcript->AddListener([this](const LevelEventRecord& record) { events.push_back(record); });
        game->CompleteStartUp();
        game->RunFrames(2);  // the first load's record is written at the end of its frame
    }

    engine::World& World() { return game->World(); }
    CrossySharkMiniGameManager* Crossy() const {
        return dynamic_cast<CrossySharkMiniGameManager*>(
            core::MiniGameSystemManager::CurrentMiniGameManager());
    }
    void Autoplay(bots::BotMode mode) {
        World().MainScene().CreateGameObject("Autoplayer").AddComponent<bots::Autoplayer>(mode, 7);
    }
    int Completions() const { return transcript->CompletedLevels(); }
    bool RunUntilCompleted(int completions, double maxSeconds = 120) {
        return game->RunUntil([&] { return Completions() >= completions; }, maxSeconds);
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const LevelEventRecord& record : events) names.push_back(record.event);
        return names;
    }

    // A tap on the mini-game's full-screen input catcher.
    void TapWater() {
        const auto* button =
            Crossy()->gameObject().GetComponentInChildren<minigames::crossy_sharks::CrossySharkButton>();
        game->Tap(button->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
    // Swims the current swimmer into the next shark: steps over rows with no lane and into a lane only when
    // its shark is about to cross the swimmer's line. Returns once that swimmer is eaten.
    bool FeedNextSwimmerToAShark(double maxSeconds = 30) {
        CrossySharkMiniGameManager* crossy = Crossy();
        minigames::crossy_sharks::CrossySharkSwimmer* swimmer = crossy->CurrentMoney();
        return game->RunUntil(
            [&] {
                if (swimmer->Dead) return true;
                if (crossy->WaitForCamera || swimmer->IsAnimPlaying()) return false;
                const engine::Vector3 at = swimmer->transform().Position();
                bool lane = false;
                bool sharkAtHand = false;
                for (const auto* shark :
                     crossy->gameObject()
                         .GetComponentsInChildren<minigames::crossy_sharks::CrossySharkShark>()) {
                    const engine::Vector3 s = shark->transform().Position();
                    if (std::abs(s.z - (at.z + 0.57f)) > 0.1f) continue;
                    lane = true;
                    sharkAtHand = sharkAtHand || std::abs(s.x - at.x) < 0.4f;
                }
                if (!lane || sharkAtHand) TapWater();
                return false;
            },
            maxSeconds);
    }
    ui::RewardedOptionPopupVariantUI* Offer() const {
        auto* popup = ui::UIManager::Instance()->GetPopupUI<ui::RewardedOptionPopupUI>(
            ui::PopupTypes::RewardedOptionPopup);
        return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup && popup
                   ? popup->CurrentVariant()
                   : nullptr;
    }
    // Loses the three swimmers that leave too few to save and waits for the second-chance offer to be usable.
    bool LoseUntilOffered() {
        while (!Crossy()->IsGameFinished())
            if (!FeedNextSwimmerToAShark()) return false;
        return game->RunUntil([&] { return Offer() && Offer()->NoThanksButton()->IsInteractable(); }, 5);
    }

    // The journal lines of one SDK stand-in.
    std::vector<nlohmann::ordered_json> Journal(const std::string& sdk, const std::string& call = {}) const {
        return sdk::testing::JournalLines(_journalFolder / "sdk" / (sdk + ".jsonl"), call);
    }
    // The parameters of every Firebase event of that name, as {name: value} objects.
    std::vector<nlohmann::json> FirebaseEvents(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : Journal("firebase_analytics", "LogEvent")) {
            if (line["name"] != name) continue;
            nlohmann::json parameters = nlohmann::json::object();
            for (const auto& p : line["parameters"]) parameters[p["name"].get<std::string>()] = p["value"];
            found.push_back(parameters);
        }
        return found;
    }
    std::vector<nlohmann::json> FacebookEvents(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : Journal("facebook", "LogAppEvent"))
            if (line["logEvent"] == name) found.push_back(line["parameters"]);
        return found;
    }

    std::unique_ptr<tidepool::testing::GameTestWorld> game;
    LevelTranscript* transcript = nullptr;
    std::vector<LevelEventRecord> events;
};

}  // namespace tidepool::app::testing

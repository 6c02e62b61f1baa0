#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/LevelIDs.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleUIElement.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleUIElement.h"
#include "game/ui/overlays/KeySlotsRect3DOverlayUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::testing {

// The whole start-up scene with reward levels: Ba (a test mini-game of type B) carries a key bubble, Ca a
// money bubble, Ea neither, in the order the test gives. Ads fill and reward as in GameTestWorld, a video
// stays up for kVideoSeconds (closed early: kEarlyCloseSeconds), and the analytics journals are written to a
// temporary folder, so the tests read what the back ends received.
class RewardsTestWorld {
public:
    static constexpr double kVideoSeconds = 1.0;
    static constexpr double kEarlyCloseSeconds = 0.5;

    struct Setup {
        std::vector<core::LevelIDs> levelOrder = {core::LevelIDs::Ba, core::LevelIDs::Ea};
        int keysHeld = 0;           // the player's stored keys before the start
        int lastKeyLevel = -1;      // the stored level of the last collected key; -1: none stored
        int storedLevel = 0;        // the next level to play
        bool descriptions = false;  // the remote configuration switches the banner on
        bool videosFill = true;     // false: no rewarded video is ever available
    };

    // Runs until the first level plays and the services are up (a rewarded video is loaded, when videos
    // fill).
    explicit RewardsTestWorld(Setup setup);
    RewardsTestWorld() : RewardsTestWorld(Setup{}) {}

    GameTestWorld& Game() { return *_game; }
    engine::World& World() { return _game->World(); }
    engine::SettingsStore& Store() { return _store; }

    ui::Floating3DRewardedKeyBubbleUIElement& KeyBubble() const;
    ui::Floating3DRewardedMoneyBubbleUIElement& MoneyBubble() const;
    ui::KeySlotsRect3DOverlayUI& KeySlots() const;
    meta::chest_room::ChestOpeningMetaMiniGameManager& Room() const;
    engine::Camera& BubbleCamera() const;

    // Frames until the bubble floats (the key bubble opens one physics step after the level start).
    bool WaitForKeyBubble();
    bool WaitForRewardedVideo();
    // A finger on the bubble where it is now, seen through the bubble camera.
    void TapBubble(const ui::Floating3DItemOverlayUIElement& bubble);
    // A finger on the chest's lid, seen through the room's camera.
    void TapChest(const meta::chest_room::BaseChestBehaviour& chest);
    // How the next rewarded videos end: watched to the reward, or closed early.
    void SetVideosReward(bool reward);

    // The parameters of each "name" event the analytics back end (Firebase) received, in order.
    std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name) const;
    // The first parameter called key of an event's parameter list.
    static nlohmann::ordered_json Parameter(const nlohmann::ordered_json& parameters, const std::string& key);

private:
    sdk::testing::TempFolder _folder;
    engine::MemorySettingsStore _store;
    std::unique_ptr<GameTestWorld> _game;
};

}  // namespace tidepool::testing

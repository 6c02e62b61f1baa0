/*
 * Builds a whole game from prepared saved values and three reward levels, then gives tests the
 * waits, taps and analytics records they need. The constructor fills the settings store, the
 * bubble lists and the options first and creates the game last, because the game starts from them.
 * The accessors look up overlays, chest room and camera at the moment of the call, and the tap
 * helpers aim through those cameras. The analytics journals and the prepared remote answer share
 * one temporary folder, which is read back when a test asks for events.
 */
#include "tests/game/meta/RewardsTestWorld.h"

#include <fstream>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/render/Camera.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDataManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleOverlayUI.h"
#include "sdk/common/SdkSuite.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "services/CV_AdUtility.h"
#include "services/Conveyo.h"

namespace tidepool::testing {

RewardsTestWorld::RewardsTestWorld(Setup setup) {
    _store.SetInt(core::GameData::REWARDEDKEYKEY, setup.keysHeld);
    _store.SetInt(core::GameData::LEVELKEY, setup.storedLevel);
    // A negative value leaves the key absent instead of storing -1, so the game starts like one
    // where no key was ever collected.
    if (setup.lastKeyLevel >= 0)
        _store.SetInt(meta::RewardedKeysManager::LASTKEYCOLLECTEDLEVELKEY, setup.lastKeyLevel);
    // These names decide which levels carry a bubble: "B" covers level Ba and "C" covers Ca, while
    // Ea matches neither list and stays plain.
    const std::string keyGames[] = {"B"};
    const std::string moneyGames[] = {"C"};
    core::GameConfig::SetKeyBubbleGames(keyGames);
    core::GameConfig::SetMoneyBubbleGames(moneyGames);

    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::JumpPillow),
                         TestMiniGameTemplate(core::MiniGameTypes::SlipNSlide),
                         TestMiniGameTemplate(core::MiniGameTypes::Toma)};
    options.levels =
        std::vector<core::LevelData>{{"Key", core::LevelIDs::Ba, core::MiniGameTypes::JumpPillow, 0},
                                     {"Money", core::LevelIDs::Ca, core::MiniGameTypes::SlipNSlide, 0},
                                     {"Plain", core::LevelIDs::Ea, core::MiniGameTypes::Toma, 0}};
    options.levelOrder = setup.levelOrder;
    // The path is copied so that the callbacks below hold their own values and do not depend on
    // this constructor's locals.
    const std::filesystem::path folder = _folder.Path();
    const bool fill = setup.videosFill;
    options.services = [folder, fill](services::ConveyoOptions& o) {
        o.sdk.dataFolder = folder;
        o.sdk.ads.adDisplaySeconds = kVideoSeconds;
        o.sdk.ads.earlyCloseSeconds = kEarlyCloseSeconds;
        // A fill rate of zero means no request is ever answered with a video; otherwise the rate
        // stays as the options had it.
        if (!fill) o.sdk.ads.fillRate = 0.0;
    };
    if (setup.descriptions) {
        const std::filesystem::path answer = folder / "remote_config_answer.json";
        // The temporary stream closes at the end of this statement, so the answer is complete on
        // disk before the transport created below can read it.
        std::ofstream(answer) << R"({"assignmentId": "test", "settings": {"GameDescriptions": true}})";
        options.remoteConfig = [answer](engine::World& world) -> std::unique_ptr<sdk::RemoteConfigTransport> {
            return std::make_unique<sdk::JsonFileTransport>(world.System<engine::MainThreadDispatcher>(),
                                                            answer);
        };
    }
    _game = std::make_unique<GameTestWorld>(_store, std::move(options));
    // The services come up meanwhile (analytics drop what is sent before they are ready).
    if (fill)
        WaitForRewardedVideo();
    else
        _game->RunFor(2.0);
}

template <class Overlay>
static Overlay& OverlayOf(ui::OverlayTypes type) {
    Overlay* overlay = ui::UIManager::Instance()->GetOverlayUI<Overlay>(type);
    // A missing overlay stops the test with its type in the message, instead of a null dereference
    // further on.
    if (!overlay) throw std::logic_error("no overlay of type " + std::string(ui::ToString(type)));
    return *overlay;
}

ui::Floating3DRewardedKeyBubbleUIElement& RewardsTestWorld::KeyBubble() const {
    auto& overlay =
        OverlayOf<ui::Floating3DRewardedKeyBubbleOverlayUI>(ui::OverlayTypes::Floating3DRewardedKeyOverlayUI);
    return *dynamic_cast<ui::Floating3DRewardedKeyBubbleUIElement*>(overlay.Element());
}

ui::Floating3DRewardedMoneyBubbleUIElement& RewardsTestWorld::MoneyBubble() const {
    auto& overlay = OverlayOf<ui::Floating3DRewardedMoneyBubbleOverlayUI>(
        ui::OverlayTypes::Floating3DRewardedMoneyOverlayUI);
    return *dynamic_cast<ui::Floating3DRewardedMoneyBubbleUIElement*>(overlay.Element());
}

ui::KeySlotsRect3DOverlayUI& RewardsTestWorld::KeySlots() const {
    return OverlayOf<ui::KeySlotsRect3DOverlayUI>(ui::OverlayTypes::KeySlotsRect3DOverlayUI);
}

meta::chest_room::ChestOpeningMetaMiniGameManager& RewardsTestWorld::Room() const {
    return *meta::RewardedKeysManager::ChestRoom();
}

engine::Camera& RewardsTestWorld::BubbleCamera() const {
    return *_game->World().FindObjectOfType<ui::Floating3DItemOverlayUIsHandler>()->BubbleCamera();
}

bool RewardsTestWorld::WaitForKeyBubble() {
    // Both conditions count: an enabled bubble that does not float yet keeps the wait going, and
    // after 3 seconds the result is false.
    return _game->RunUntil([this] { return KeyBubble().IsActiveAndEnabled() && KeyBubble().IsFloating(); },
                           3.0);
}

bool RewardsTestWorld::WaitForRewardedVideo() {
    return _game->RunUntil([] { return services::CV_AdUtility::HasRewardedVideo(); }, 10.0);
}

void RewardsTestWorld::TapBubble(const ui::Floating3DItemOverlayUIElement& bubble) {
    _game->TapWorld(bubble.transform().Position(), BubbleCamera());
}

void RewardsTestWorld::TapChest(const meta::chest_room::BaseChestBehaviour& chest) {
    // The aim is raised by 0.7 from the chest's origin, which brings the finger to the lid.
    _game->TapWorld(chest.transform().Position() + engine::Vector3(0, 0.7f, 0), *Room().RoomCamera());
}

void RewardsTestWorld::SetVideosReward(bool reward) {
    // This changes the settings of the running services, so it can be switched in the middle of a
    // test. One probability is always 1 and the other 0, which leaves no chance in how a video
    // ends.
    sdk::AdNetworkSettings& ads = _game->Scene().conveyo->Sdks().Environment().ads;
    ads.rewardProbability = reward ? 1.0 : 0.0;
    ads.closeProbability = reward ? 0.0 : 1.0;
}

std::vector<nlohmann::ordered_json> RewardsTestWorld::AnalyticsEvents(const std::string& name) const {
    std::vector<nlohmann::ordered_json> events;
    for (const auto& line :
         sdk::testing::JournalLines(_folder.Path() / "sdk" / "firebase_analytics.jsonl", "LogEvent"))
        if (line.value("name", "") == name) events.push_back(line["parameters"]);
    return events;
}

nlohmann::ordered_json RewardsTestWorld::Parameter(const nlohmann::ordered_json& parameters,
                                                   const std::string& key) {
    // The list holds name and value pairs, so it is searched in order and the first match wins.
    for (const auto& parameter : parameters)
        if (parameter.value("name", "") == key) return parameter["value"];
    // This becomes a JSON null, so a test can compare an absent parameter without catching an
    // exception.
    return nullptr;
}

}  // namespace tidepool::testing

// Start-up waits for the remote configuration and then brings the managers up in a fixed order, which is
// also the order in which they hear the level events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/AssetsManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/TutorialManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "sdk/haptics/LocalHaptics.h"
#include "sdk/remote_config/RemoteConfigTransport.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::MiniGameTypes;

// A store that remembers the order of the game's writes, so a test sees which handler wrote first.
class RecordingStore final : public engine::SettingsStore {
public:
    std::vector<std::string> writes;

private:
    const engine::SettingValue* Find(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Put(std::string_view key, engine::SettingValue value) override {
        // The game's own keys; the services layer writes its counters whenever its answers come in.
        if (key.starts_with("__") || key.starts_with("MiniGamePlayed_")) writes.emplace_back(key);
        _values.insert_or_assign(std::string(key), std::move(value));
    }
    void Erase(std::string_view key) override {
        if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
    }
    void EraseAll() override { _values.clear(); }
    // Only the order of writes matters here, never whether a transaction was kept.
    void BeginBatch() override {}
    void EndBatch(bool) override {}

    std::map<std::string, engine::SettingValue, std::less<>> _values;
};

// A network that never answers: the start-up wait has to end by itself.
class SilentTransport final : public sdk::RemoteConfigTransport {
public:
    void Fetch(std::string, Completion) override {}
    std::string Describe() const override { return "silence"; }
};

GameTestWorld::Options TwoLevels() {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma),
                         TestMiniGameTemplate(MiniGameTypes::WaterBall)};
    return options;
}

ui::GamePanelUI& Panel() {
    return *ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
}

TEST(StartupOrderTest, NothingStartsBeforeTheRemoteConfigurationThenEveryManagerInOrder) {
    engine::MemorySettingsStore store;
    store.SetInt("__VIBRATIONKEY__", 0);
    GameTestWorld::Options options = TwoLevels();
    options.remoteConfig = [](engine::World&) { return std::make_unique<SilentTransport>(); };
    options.completeStartUp = false;
    GameTestWorld game(store, std::move(options));

    // The scene root came to life at once: frame rate, haptics, the remote configuration asked for.
    EXPECT_EQ(game.World().Time().TargetFrameRate(), 60);
    EXPECT_TRUE(game.Scene().haptics->IsInitialized());
    game.RunFor(1.9);
    EXPECT_FALSE(game.Scene().gameManager->ManagersInitialized()) << "waits for the remote configuration";
    EXPECT_EQ(core::GameDataManager::Instance(), nullptr);
    EXPECT_EQ(ui::UIManager::Instance(), nullptr);
    EXPECT_FALSE(core::LevelManager::Session().HasSession());

    // The wait is bounded to 2 s of real time.
    game.RunFor(0.2);
    ASSERT_TRUE(game.Scene().gameManager->ManagersInitialized());
    // The player record came before the UI: the panel shows the stored switch.
    EXPECT_FALSE(Panel().transform().Find("Menu/VibrateButton/On")->gameObject().ActiveSelf());
    EXPECT_TRUE(Panel().transform().Find("Menu/VibrateButton/Off")->gameObject().ActiveSelf());
    // The UI before the tutorial: the hand's overlay is open for the run.
    EXPECT_TRUE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::TutorialHandOverlayUI));
    EXPECT_NE(core::TutorialManager::Instance(), nullptr);
    // The mini-game system before the level manager: the first level's mini-game was built as it loaded.
    ASSERT_NE(RunningTestMiniGame(), nullptr);
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ea);
    EXPECT_EQ(ui::UIManager::ActivePanelType(), ui::PanelTypes::GamePanel);
}

TEST(StartupOrderTest, LaterAnswersOfTheRemoteConfigurationStartNothingAgain) {
    GameTestWorld game(TwoLevels());
    const int built = TestMiniGame::built;
    remote_config::RCManager::FetchingCompleted.Raise(true);
    game.RunFrames(2);
    EXPECT_EQ(TestMiniGame::built, built);
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelIndex(), 0);
}

TEST(StartupOrderTest, CompletionIsHeardByTheSceneRootThenThePlayerRecordThenTheLevelThenTheRateUs) {
    RecordingStore store;
    core::GameConfig::SetShowRateUsAfterLevel(1);  // so the first completion counts for the prompt
    GameTestWorld game(store, TwoLevels());
    store.writes.clear();
    engine::Subscription popupOpens = ui::LevelEndPopupUI::OnLevelEndPopUpOpen.Subscribe(
        [&] { store.writes.push_back("level-end popup opens"); });
    RunningTestMiniGame()->Gain(7);
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    EXPECT_EQ(store.writes,
              (std::vector<std::string>{"level-end popup opens", "__SCORESAVEKEY__", "__FISHLEVELSAVEKEY__",
                                        "MiniGamePlayed_E", "__RATEUSANDROIDATTEMPTCOUNT__",
                                        "__RATEUSANDROIDSHOWCOUNT__"}));
}

TEST(StartupOrderTest, RestartIsHeardByThePlayerRecordBeforeTheMiniGameSystemTearsDown) {
    GameTestWorld game(TwoLevels());
    RunningTestMiniGame()->Gain(20);
    TestMiniGame::unbankedAtDeactivation = -1;
    core::LevelManager::LevelRestarted.Raise();
    EXPECT_EQ(TestMiniGame::unbankedAtDeactivation, 0) << "the attempt's money was dropped first";
}

// Records, when its object is switched off, what the rest of the scene looked like at that moment.
class SwitchOffProbe final : public engine::Behaviour {
public:
    std::function<void()> onDisable;

protected:
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

TEST(StartupOrderTest, LevelStartIsHeardByTheSceneRootThenThePanelThenTheMiniGameSystem) {
    GameTestWorld game(TwoLevels());
    RunningTestMiniGame()->Finish(true);
    std::string panelTextAtSwitchOff;
    bool moneyBubbleAskedForAtSwitchOff = false;
    auto& probe = game.Scene().transitionCamera->gameObject().AddComponent<SwitchOffProbe>();
    probe.onDisable = [&] {
        panelTextAtSwitchOff =
            Panel().transform().Find("Menu/LevelText")->gameObject().GetComponent<engine::Text>()->GetText();
        moneyBubbleAskedForAtSwitchOff =
            ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::Floating3DRewardedMoneyOverlayUI);
    };
    // Level 2 (Ka) carries a money bubble, which the scene root opens first.
    ASSERT_TRUE(game.RunUntil([] { return core::LevelManager::Session().CurrentLevelIndex() == 1; }, 3.0));
    EXPECT_EQ(panelTextAtSwitchOff, "Level 2");
    EXPECT_TRUE(moneyBubbleAskedForAtSwitchOff);
}

}  // namespace
}  // namespace tidepool::testing

namespace tidepool::testing {
namespace {

TEST(StartupOrderTest, SceneRootWithoutTheServicesStartsOnItsDefaultsInsteadOfWaitingForEver) {
    engine::LogCapture log;
    engine::World world;
    auto& gameManager = world.MainScene().CreateGameObject("GameManager").AddComponent<core::GameManager>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the game starts on its defaults"));
    EXPECT_FALSE(gameManager.ManagersInitialized());
    world.RunFrames(1);
    EXPECT_TRUE(gameManager.ManagersInitialized());
}

}  // namespace
}  // namespace tidepool::testing

namespace tidepool::testing {
namespace {

TEST(StartupOrderTest, EveryStaticAccessorIsResetWhenTheWorldGoes) {
    {
        GameTestWorld game(TwoLevels());
        ui::UIManager::Instance()->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup);
        ASSERT_NE(core::GameManager::Instance(), nullptr);
        ASSERT_NE(core::GameManager::Levels(), nullptr);
    }
    EXPECT_EQ(core::GameManager::Instance(), nullptr);
    EXPECT_EQ(core::GameManager::UI(), nullptr);
    EXPECT_EQ(core::GameDataManager::Instance(), nullptr);
    EXPECT_EQ(core::LevelManager::Instance(), nullptr);
    EXPECT_FALSE(core::LevelManager::Session().HasSession());
    EXPECT_EQ(core::MiniGameSystemManager::Instance(), nullptr);
    EXPECT_EQ(core::MiniGameSystemManager::CurrentMiniGameManager(), nullptr);
    EXPECT_EQ(core::TutorialManager::Instance(), nullptr);
    EXPECT_EQ(ui::UIManager::Instance(), nullptr);
    EXPECT_FALSE(ui::UIManager::ActivePopupType());
    EXPECT_FALSE(ui::UIManager::ActivePanelType());
    EXPECT_TRUE(ui::UIManager::ActiveOverlayTypes().empty());
    EXPECT_EQ(core::AssetsManager::Instance(), nullptr);
    EXPECT_EQ(meta::RewardedKeysManager::Instance(), nullptr);
    EXPECT_TRUE(core::GameConfig::LevelOrder().size() == 81u) << "the configuration is back to its defaults";
}

}  // namespace
}  // namespace tidepool::testing

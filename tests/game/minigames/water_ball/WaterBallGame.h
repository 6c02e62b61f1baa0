#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/log/Log.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/water_ball/GreenGuy.h"
#include "game/minigames/water_ball/PurpleGuy.h"
#include "game/minigames/water_ball/WaterBallMatchBar.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"
#include "game/minigames/water_ball/WaterBallTemplate.h"
#include "game/ui/UIManager.h"
#include "sdk/haptics/LocalHaptics.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::minigames::water_ball::testing {

// Water Ball levels on the whole start-up scene (Ka of the level table), with a finger that taps the
// invisible tap receiver where nothing covers it. A tap goes out at the start of the
// next frame, before the tweens move, so the indicator is judged where the test last saw it.
class WaterBallGame {
public:
    static tidepool::testing::GameTestWorld::Options Options(
        std::function<void(services::ConveyoOptions&)> services = {}) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {WaterBallTemplate()};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ka};
        options.services = std::move(services);
        return options;
    }

    explicit WaterBallGame(std::function<void(services::ConveyoOptions&)> services = {})
        : game(Options(std::move(services))) {
        _subs += core::LevelManager::Scored.Subscribe([this](int amount) { scored.push_back(amount); });
        _subs += core::LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { completed.push_back(ok); });
        _subs += core::LevelManager::LevelRestarted.Subscribe([this] { ++restarted; });
    }

    static WaterBallMiniGameManager* Manager() {
        return dynamic_cast<WaterBallMiniGameManager*>(core::MiniGameSystemManager::CurrentMiniGameManager());
    }
    static const WaterBallMatchBar& Bar() { return *Manager()->Bar(); }
    static engine::Animator& PurpleAnimator() { return *Manager()->Purple()->GetAnimator(); }
    static engine::Animator& GreenAnimator() { return *Manager()->Green()->GetAnimator(); }
    static bool IsIn(const engine::Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static bool PopupOpen() {
        return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup;
    }

    const sdk::LocalHaptics& Haptics() const { return *game.Scene().haptics; }

    // Where nothing covers the tap receiver (a bubble may float over the middle of the screen).
    void Tap() {
        const engine::ScreenInfo& screen = game.World().Screen();
        const std::optional<engine::Vector2> point = Manager()->FreeTapPoint();
        game.Tap(point.value_or(
            engine::Vector2{static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f}));
    }

    // Frames until a tap is awaited and where(indicator x) holds, then the tap.
    bool TapWhen(const std::function<bool(float)>& where, double maxSeconds = 10) {
        const bool found = game.RunUntil(
            [&] { return Manager() && Bar().WaitingForInput() && where(Bar().IndicatorX()); }, maxSeconds);
        if (found) Tap();
        return found;
    }
    // Well inside the zone, or outside it on one side.
    bool TapInZone() {
        return TapWhen([](float x) { return x >= Bar().ZoneLeft() + 1 && x <= Bar().ZoneRight() - 1; });
    }
    bool TapLeft() {
        return TapWhen([](float x) { return x < Bar().ZoneLeft() - 1; });
    }
    bool TapRight() {
        return TapWhen([](float x) { return x > Bar().ZoneRight() + 1; });
    }
    // A miss whose throw has played to its end, the next bar awaited or the offer open.
    bool MissAndWait() {
        const int before = Manager()->CurrentMatchCount();
        return TapLeft() && game.RunUntil([&] { return Manager()->CurrentMatchCount() > before; }, 3.0);
    }

    // Warnings of the animators (a state or path the controllers lack) and every error.
    int Complaints() {
        int count = 0;
        for (const engine::LogLine& line : game.Log().Lines())
            if (line.text.find("Animator on") != std::string::npos || line.level == engine::LogLevel::Error ||
                line.level == engine::LogLevel::Exception)
                ++count;
        return count;
    }

    tidepool::testing::GameTestWorld game;
    std::vector<int> scored;
    std::vector<bool> completed;
    int restarted = 0;

private:
    engine::Subscriptions _subs;
};

}  // namespace tidepool::minigames::water_ball::testing

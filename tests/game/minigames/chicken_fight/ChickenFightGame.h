#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/LevelIDs.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/ChickenFightPrefab.h"
#include "game/minigames/chicken_fight/UIHandler.h"
#include "sdk/haptics/LocalHaptics.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::minigames::chicken_fight::testing {

// Chicken Fight levels on the whole start-up scene, with a finger that taps where the player would: on the
// shown circle, at a chosen moment of its cycle. A tap goes out at the start of the next frame, before the
// animators move, so the timing value it is judged by is the one the test saw.
class ChickenFightGame {
public:
    // Comfortably inside and outside the good window, reachable within one cycle at every authored tempo.
    static constexpr float kGoodFrom = 0.4f, kGoodTo = 0.7f;
    static constexpr float kBadFrom = 0.88f, kBadTo = 0.98f;

    static tidepool::testing::GameTestWorld::Options Options(
        std::vector<core::LevelIDs> order, std::function<void(services::ConveyoOptions&)> services = {}) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {ChickenFightPrefab::Registration()};
        options.levelOrder = std::move(order);
        options.services = std::move(services);
        return options;
    }

    explicit ChickenFightGame(std::vector<core::LevelIDs> order = {core::LevelIDs::Fa},
                              std::function<void(services::ConveyoOptions&)> services = {})
        : game(Options(std::move(order), std::move(services))) {}

    ChickenFightMiniGameManager* Manager() const { return ChickenFightMiniGameManager::Instance(); }
    UIHandler& UI() const { return *Manager()->UI(); }
    int Pulses() const { return game.Scene().haptics->PulseCount(); }

    // The running duel waits for a tap (in this state, if one is given); false once there is no duel.
    bool IsWaiting(std::optional<MovementState> state = std::nullopt) const {
        const ChickenFightMiniGameManager* manager = Manager();
        const UIHandler* ui = manager ? manager->UI() : nullptr;
        return ui && ui->WaitingForInput() && (!state || ui->CurrentMovementState() == *state);
    }
    bool IsFinishHim() const { return Manager() && UI().CurrentMovementState() == MovementState::Fatality; }

    // Frames until a tap is awaited in this state.
    bool WaitForInput(MovementState state, double maxSeconds = 10) {
        return game.RunUntil([&] { return IsWaiting(state); }, maxSeconds);
    }

    // Where the player taps: on the circles (both sit at one place); the bar takes a tap anywhere.
    engine::Vector2 TapPoint() const {
        const engine::Camera* camera = Manager()->MiniGameCamera();
        return engine::Vector2(camera->WorldToScreenPoint(UI().AttackAnimator()->transform().Position()));
    }
    void Tap() { game.Tap(TapPoint()); }

    // Waits, while input is awaited, for the timing value to be strictly inside (from, to), then taps.
    bool TapWhen(float from, float to, double maxSeconds = 5) {
        const bool found = game.RunUntil(
            [&] {
                if (!IsWaiting()) return false;
                const float t = UI().TimingValue();
                return t > from && t < to;
            },
            maxSeconds);
        if (found) Tap();
        return found;
    }

    // One whole turn: waits for its circle and taps inside (landed attack, good block) or outside the window.
    bool PlayTurn(MovementState state, bool inWindow) {
        return WaitForInput(state) && (inWindow ? TapWhen(kGoodFrom, kGoodTo) : TapWhen(kBadFrom, kBadTo));
    }

    // Lands every attack and blocks every enemy attack until the finish-him phase begins.
    bool FightToFinishHim() {
        for (;;) {
            if (!game.RunUntil([&] { return IsWaiting() || IsFinishHim(); })) return false;
            if (IsFinishHim()) return true;
            if (!TapWhen(kGoodFrom, kGoodTo)) return false;
        }
    }

    // Misses every circle until the player is down.
    bool LoseFight() {
        for (;;) {
            if (!game.RunUntil(
                    [&] { return IsWaiting() || (Manager() && Manager()->PlayerCurrentHealth() <= 0); }))
                return false;
            if (Manager()->PlayerCurrentHealth() <= 0) return true;
            if (!TapWhen(kBadFrom, kBadTo)) return false;
        }
    }

    // Warnings of the duel's animators (a trigger, state or path the controllers lack) and errors, except
    // the money-bubble overlay that the start-up scene does not build yet.
    int Complaints() {
        int count = 0;
        for (const engine::LogLine& line : game.Log().Lines()) {
            const bool error =
                line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception;
            if (line.text.find("Animator on") != std::string::npos ||
                (error && line.text.find("Floating3DRewardedMoneyOverlayUI") == std::string::npos))
                ++count;
        }
        return count;
    }

    static bool IsIn(const engine::Animator* animator, const char* state) {
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    tidepool::testing::GameTestWorld game;
};

}  // namespace tidepool::minigames::chicken_fight::testing

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"

namespace tidepool::app {

// One level event as a person reads it afterwards.
struct LevelEventRecord {
    // loaded, started, completed or restarted; chest_room_opened, chest_opened or chest_room_closed;
    // money_banked (outside a completion) or keys_changed
    std::string event;
    int level = 0;   // the player-facing number
    std::string id;  // the level identifier (Aa, Ek, ...)
    std::string minigame;
    std::optional<bool> success;  // completions only
    int money = 0;                // banked, once the event's effects are stored
    int keys = 0;
    long frame = 0;
    std::optional<int> amount = std::nullopt;  // chest openings and money_banked only: the money

    std::string ToJsonLine() const;
};

// Watches the level events of the running game and hands each one over as a record. The money and keys are
// read at the end of the frame the event happened in, when every manager has stored what the event changed
// (the player record banks a completion after the scene root has heard it, for example). Put it in the
// world before the start-up scene comes up, so that it hears the first level load.
class LevelTranscript final : public engine::Behaviour {
public:
    using Listener = std::function<void(const LevelEventRecord&)>;

    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    int CompletedLevels() const { return _completed; }

protected:
    void Awake() override;

private:
    void Note(const char* event, std::optional<bool> success = std::nullopt,
              std::optional<int> amount = std::nullopt);
    void Flush();

    std::vector<Listener> _listeners;
    std::vector<LevelEventRecord> _pending;
    int _completed = 0;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::app

/*
 * Records the game's level, chest-room and balance events as they fire, and passes them to the
 * listeners at the end of the frame. Awake connects those events to Note, which queues a record
 * with the session's details at that moment; Flush then adds the balance and delivers the queue in
 * order.
 */
#include "app/tidepool/LevelTranscript.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"

namespace tidepool::app {

// The keys come out in the order they are added. success is always present, null when it does not
// apply, while amount is left out when unset; the returned text has no trailing newline.
std::string LevelEventRecord::ToJsonLine() const {
    nlohmann::ordered_json line = {{"event", event}, {"level", level}, {"id", id}, {"minigame", minigame}};
    line["success"] = success ? nlohmann::ordered_json(*success) : nlohmann::ordered_json(nullptr);
    if (amount) line["amount"] = *amount;
    line["money"] = money;
    line["keys"] = keys;
    line["frame"] = frame;
    return line.dump();
}

void LevelTranscript::Awake() {
    using core::LevelManager;
    _subscriptions += LevelManager::LevelDataLoaded.Subscribe([this] { Note("loaded"); });
    _subscriptions += LevelManager::LevelSessionStarted.Subscribe([this] { Note("started"); });
    _subscriptions +=
        LevelManager::LevelSessionCompleted.Subscribe([this](bool success) { Note("completed", success); });
    _subscriptions += LevelManager::LevelRestarted.Subscribe([this] { Note("restarted"); });
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameOpened.Subscribe([this] { Note("chest_room_opened"); });
    _subscriptions += meta::chest_room::BaseChestBehaviour::ChestOpened.Subscribe(
        [this](int amount, bool) { Note("chest_opened", std::nullopt, amount); });
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this] { Note("chest_room_closed"); });
    // Money and keys banked outside a level's completion (chests, bubbles), so that the transcript accounts
    // for every change of the stored balance.
    _subscriptions += core::GameDataManager::RealScoreUpdated.Subscribe(
        [this](int amount) { Note("money_banked", std::nullopt, amount); });
    _subscriptions += core::GameDataManager::KeyCountUpdated.Subscribe([this] { Note("keys_changed"); });
    StartRoutine([this]() -> engine::Routine {
        for (;;) {
            co_await engine::EndOfFrame{};
            Flush();
        }
    });
}

void LevelTranscript::Note(const char* event, std::optional<bool> success, std::optional<int> amount) {
    const core::SessionData& session = core::LevelManager::Session();
    LevelEventRecord record;
    record.event = event;
    // The session's index starts at 0, so index 0 is shown as level 1.
    record.level = session.CurrentLevelIndex() + 1;
    record.id = std::string(core::ToString(session.CurrentLevelID()));
    record.minigame = std::string(core::ToString(session.MiniGameType()));
    record.success = success;
    record.amount = amount;
    record.frame = world().Time().FrameCount();
    _pending.push_back(std::move(record));
}

void LevelTranscript::Flush() {
    if (_pending.empty()) return;
    // Handlers may note more events; those wait for the next flush.
    std::vector<LevelEventRecord> records = std::move(_pending);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before listeners
    // can cause new notes.
    _pending.clear();
    for (LevelEventRecord& record : records) {
        // Records from one flush share the final balance: if 50 and then 30 are banked in the same
        // frame, both show the total after the 30.
        record.money = core::GameDataManager::Score();
        record.keys = core::GameDataManager::KeyCount();
        // Counted before the listeners run, so one that reads CompletedLevels() sees this level
        // included.
        if (record.event == "completed") ++_completed;
        for (const Listener& listener : _listeners) listener(record);
    }
}

}  // namespace tidepool::app

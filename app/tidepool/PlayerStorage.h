#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::app {

// Where the player's progress and the SDK logs go: the SQLite store in the data folder, or, when the folder
// cannot be made or written, a store in memory, holding a copy of the progress saved there if it can be
// read, and no logs. The game runs either way; problem says why it is not keeping anything.
struct PlayerStorage {
    std::unique_ptr<engine::SettingsStore> store;
    std::optional<std::filesystem::path> dataFolder;  // set only when it is usable
    std::string problem;

    // None: in memory from the start (no folder was asked for, or there is none to use).
    static PlayerStorage Open(const std::optional<std::filesystem::path>& folder);
};

}  // namespace tidepool::app

#include "app/tidepool/PlayerStorage.h"

#include <fstream>
#include <system_error>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/storage/StorageError.h"

namespace tidepool::app {
namespace {

// The store may open a folder it can read but not write, and the SDK logs need to write files beside it.
std::optional<std::string> CannotWrite(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    const std::filesystem::path probe = folder / ".tidepool-write-test";
    {
        std::ofstream out(probe);
        if (!out || !(out << "ok") || !out.flush()) return "it cannot be written";
    }
    std::filesystem::remove(probe, error);
    return std::nullopt;
}

// A folder the game cannot write may still hold the player's saved game (a full disk, a read-only mount):
// playing on from it beats sending the player back to level 1 for the run. Nothing of the run is kept.
std::unique_ptr<engine::SettingsStore> SavedProgressCopy(const std::filesystem::path& folder,
                                                         std::string& problem) {
    auto store = std::make_unique<engine::MemorySettingsStore>();
    try {
        if (engine::SqliteSettingsStore::CopySaved(folder, *store))
            problem += "; continuing from the saved progress";
    } catch (const engine::StorageError& error) {
        problem += std::string("; the saved progress cannot be read either (") + error.what() + ")";
        store = std::make_unique<engine::MemorySettingsStore>();  // nothing half-copied
    }
    return store;
}

}  // namespace

PlayerStorage PlayerStorage::Open(const std::optional<std::filesystem::path>& folder) {
    PlayerStorage storage;
    if (folder) {
        std::optional<std::string> why = CannotWrite(*folder);
        if (!why) {
            try {
                storage.store = engine::SqliteSettingsStore::Open(*folder);
                storage.dataFolder = *folder;
                return storage;
            } catch (const engine::StorageError& error) {
                why = error.what();
            }
        }
        storage.problem = "cannot use the data folder " + folder->string() + ": " + *why;
        storage.store = SavedProgressCopy(*folder, storage.problem);
        return storage;
    }
    storage.store = std::make_unique<engine::MemorySettingsStore>();
    return storage;
}

}  // namespace tidepool::app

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
    }
    storage.store = std::make_unique<engine::MemorySettingsStore>();
    return storage;
}

}  // namespace tidepool::app

/*
 * Turns a data folder into one JSON line and an exit status. A missing store file is answered
 * before anything is opened; otherwise the store is opened under a temporary log sink that counts
 * complaints, and GameData reads the progress from it once the count is known to be zero.
 */
#include "app/tidepool/ProgressReport.h"

#include <memory>
#include <ostream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/storage/StorageError.h"
#include "game/core/GameDataManager.h"

namespace tidepool::app {

int ShowProgress(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    nlohmann::ordered_json line;
    std::error_code error;
    // With an error code, exists answers false instead of throwing, so a path that cannot be
    // examined is reported as absent too.
    if (!std::filesystem::exists(folder / engine::SqliteSettingsStore::FileName, error)) {
        line = {{"store", "absent"}, {"level_index", 0}, {"money", 0}, {"keys", 0}};
        out << line.dump() << '\n';
        return 0;
    }

    // The store reports what it had to skip or repair in the log, not by throwing.
    int problems = 0;
    // Removes the sink on every return. Declared after problems, it is destroyed first, so the
    // lambda's reference stays valid.
    struct Sink {
        int id;
        ~Sink() { engine::Log::RemoveSink(id); }
    } sink{engine::Log::AddSink([&problems](const engine::LogLine& logged) {
        if (logged.level != engine::LogLevel::Info) ++problems;
    })};
    std::unique_ptr<engine::SqliteSettingsStore> store;
    try {
        store = engine::SqliteSettingsStore::Open(folder);
    } catch (const engine::StorageError& failure) {
        err << "tidepool: --show-progress: " << failure.what() << '\n';
        return 1;
    }
    // Counted before LoadFromStorage, so what that call logs leaves the status alone.
    if (problems > 0) {
        err << "tidepool: --show-progress: the store in " << folder.string()
            << " did not open cleanly (see the lines above)\n";
        return 1;
    }
    core::GameData data(*store);
    data.LoadFromStorage();
    line = {{"store", "ok"},
            {"level_index", data.CurrentLevel()},
            {"money", data.Score()},
            {"keys", data.CurrentKeyCount()}};
    out << line.dump() << '\n';
    return 0;
}

}  // namespace tidepool::app

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace tidepool::engine {

// The SQLite handle and its prepared statements; defined in the .cpp so sqlite3.h stays out of game code.
class SqliteConnection;

// The settings store the game runs on: every value lives in memory for reads and is written through to an
// SQLite file, `<folder>/settings.db`, in its own transaction before the Set/Delete call returns; the writes
// of a SettingsStore::Transaction go to the file together, in one SQL transaction, at its Commit.
//
// Durability: the file is in WAL mode with synchronous=NORMAL. A commit is in the WAL file (the OS page
// cache) when the call returns, so it survives the game being killed at any moment; only an OS crash or power
// loss can lose the last few commits, because NORMAL skips the fsync on every commit. That trade keeps a
// write in the microseconds a frame can afford, where a full fsync per write would cost milliseconds.
//
// Failures: a file that is not a valid store is moved aside at open (`settings.db.corrupt-<UTC time>`, with
// its -wal/-shm) and a fresh store started; a folder or file that cannot be used throws StorageError from
// Open. A write that fails later is logged with its key, the value stays in memory, and the next write
// retries by rewriting the whole store from memory; a file deleted under the game is recreated the same way.
//
// One store per folder: the file stays locked while the store is open, so a second store on the same folder,
// in this process or another (or a tool such as the sqlite3 shell), is refused at open.
//
// Checkpoints (folding the WAL back into the file, which fsyncs) run on a background thread once writes
// pause, not inside a Set. Do not fork with a store open.
class SqliteSettingsStore final : public SettingsStore {
public:
    static constexpr std::string_view FileName = "settings.db";

    // Creates the folder if needed, opens or creates the store file and loads every value. Throws
    // StorageError when the folder or the file cannot be used.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& folder);

    // For a folder the game cannot write: copies the values saved in `<folder>/settings.db` into `into`
    // without touching the file (read from a copy in the temp folder; nothing locked or moved aside), the
    // commits a kill left in its WAL included. Returns false when there is no such file; throws StorageError
    // when there is one but it cannot be read as a store.
    static bool CopySaved(const std::filesystem::path& folder, SettingsStore& into);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    const std::filesystem::path& FilePath() const { return _file; }

private:
    using Values = std::map<std::string, SettingValue, std::less<>>;

    SqliteSettingsStore(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection,
                        Values values);

    const SettingValue* Find(std::string_view key) const override;
    void Put(std::string_view key, SettingValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void BeginBatch() override;
    void EndBatch(bool commit) override;

    // Runs one write (or, after an earlier failure, a full rewrite) and logs a failure naming the key; no key
    // means the write covers every key.
    void Persist(std::optional<std::string_view> key, const std::function<int(SqliteConnection&)>& write);
    int RewriteAll(SqliteConnection& connection) const;
    // Inside a transaction, notes the key for its commit and returns true: the write goes no further now.
    bool NoteInBatch(std::string_view key);
    // Writes the keys a transaction touched, as memory now holds them, in one SQL transaction.
    int WriteBatch(SqliteConnection& connection) const;

    std::filesystem::path _file;
    // Null after the file vanished and could not be recreated yet; the next write tries again.
    std::unique_ptr<SqliteConnection> _connection;
    Values _values;
    bool _diskBehind = false;  // the file misses a change that is in memory; the next write rewrites it all

    // While a transaction is open, writes stay in memory and only their keys are noted, each with its value
    // from before (none: it did not exist); the commit writes them all at once, an abandoned transaction
    // puts the old values back. A wipe inside one keeps the whole set it wiped, and the keys noted before it.
    struct BatchKey {
        std::string key;
        std::optional<SettingValue> before;
    };
    bool _inBatch = false;
    std::vector<BatchKey> _batchKeys;
    std::optional<Values> _beforeBatchErasedAll;
    size_t _keysBeforeErasedAll = 0;
};

}  // namespace tidepool::engine

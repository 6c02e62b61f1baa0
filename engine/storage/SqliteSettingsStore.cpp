#include "engine/storage/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"

namespace tidepool::engine {

namespace fs = std::filesystem;

namespace {

// The `type` column spells the value's type out so a person reading the file with the sqlite3 shell sees it,
// and so a float stored as a whole number (or a NaN, which SQLite stores as NULL) still reads back as a
// float.
constexpr std::string_view IntType = "int";
constexpr std::string_view FloatType = "float";
constexpr std::string_view StringType = "string";

// `value` has no declared type on purpose: with no column affinity SQLite keeps exactly what was bound
// (a REAL stays a REAL, so -0.0 and 0.1f come back bit for bit).
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Why opening failed, kept apart from StorageError so Open can tell a damaged file (move it aside) from an
// environment problem such as a lock or a permission (report it, never throw the player's data away).
struct SqliteFailure {
    int code;
    std::string message;
    bool notAStore = false;  // a readable database, but not laid out as a settings store

    bool Damaged() const {
        int primary = code & 0xff;
        return notAStore || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
};

std::string QuotedPath(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// SQLITE_STATIC is a C-style cast of 0; naming the null destructor directly keeps -Wold-style-cast quiet.
// Every bound buffer outlives the step, because statements are reset before the call that bound them returns.
const sqlite3_destructor_type StaticBuffer = nullptr;

// Once the WAL holds this many pages, the next pause in the writes is used to fold it back into the file.
constexpr int CheckpointFrames = 500;
// How long the writes must pause first, so a checkpoint rarely overlaps the next write.
constexpr std::chrono::milliseconds CheckpointQuiet{100};
// Writes that never pause get the checkpoint on the writer's thread, at the size SQLite itself would use, so
// the WAL stays bounded; this is the only write that costs milliseconds.
constexpr int ForcedCheckpointFrames = 1000;

struct CloseDb {
    // close_v2 so a statement still alive can never keep the handle, and the file, open forever.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

// Holds the connection's own (recursive) mutex so the checkpoint thread cannot slip in between calls.
class DbLock {
public:
    explicit DbLock(sqlite3* db) : _mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(_mutex); }
    ~DbLock() { sqlite3_mutex_leave(_mutex); }
    DbLock(const DbLock&) = delete;
    DbLock& operator=(const DbLock&) = delete;

private:
    sqlite3_mutex* _mutex;
};

// Runs WAL checkpoints off the game's thread. A checkpoint fsyncs both files, which costs milliseconds: done
// by the writer, as SQLite does by default, every thousandth Set would cost a frame. It uses the store's own
// connection (the file is locked to it), whose mutex would make a write wait for a checkpoint in progress, so
// it only starts once writes have paused for CheckpointQuiet.
class IdleCheckpointer {
public:
    explicit IdleCheckpointer(sqlite3* db) : _db(db), _thread([this] { Run(); }) {}

    ~IdleCheckpointer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    IdleCheckpointer(const IdleCheckpointer&) = delete;
    IdleCheckpointer& operator=(const IdleCheckpointer&) = delete;

    // Called after every commit, on the writer's thread, with the connection's mutex held.
    void Committed(int walFrames) {
        std::lock_guard lock(_mutex);
        _lastCommit = std::chrono::steady_clock::now();
        if (walFrames >= CheckpointFrames && !_requested) {
            _requested = true;
            _wake.notify_one();
        }
    }

    // The latest failure, handed to the writer's thread to log: log sinks (and the tests reading them) live
    // on that thread.
    std::optional<std::string> TakeFailure() {
        if (!_failed.load(std::memory_order_acquire)) return std::nullopt;
        std::lock_guard lock(_mutex);
        _failed.store(false, std::memory_order_relaxed);
        return std::exchange(_failure, {});
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || _requested; });
            // Wait for a pause; each commit meanwhile moves the deadline on.
            while (!_stop && std::chrono::steady_clock::now() < _lastCommit + CheckpointQuiet) {
                _wake.wait_until(lock, _lastCommit + CheckpointQuiet);
            }
            if (_stop) return;
            _requested = false;
            // Never call into SQLite holding our mutex: the writer holds SQLite's while it calls Committed.
            lock.unlock();
            int rc = SQLITE_OK;
            std::string message;
            {
                DbLock dbLock(_db);  // so the message read is the one this checkpoint left
                rc = sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                if (rc != SQLITE_OK) message = sqlite3_errmsg(_db);
            }
            lock.lock();
            int primary = rc & 0xff;
            if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
                _failure = message;
                _failed.store(true, std::memory_order_release);
            }
        }
    }

    sqlite3* _db;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::chrono::steady_clock::time_point _lastCommit{};
    bool _stop = false;
    bool _requested = false;
    std::string _failure;
    std::atomic<bool> _failed = false;
    std::thread _thread;  // last, so everything it touches exists before it starts
};

}  // namespace

class SqliteConnection {
public:
    explicit SqliteConnection(const fs::path& file) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(
            file.c_str(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_FULLMUTEX,
            nullptr);
        _db.reset(db);  // owned before anything can throw, even when the open itself failed
        if (rc != SQLITE_OK) Fail(rc, "cannot open the file");
        // Closing the last handle normally checkpoints and deletes the -wal and -shm files, which would
        // destroy the evidence when the file turns out to be damaged; Open switches this back once the file
        // is accepted.
        KeepWalOnClose(true);
        // A tool holding the file for a moment should delay a write, not fail it.
        sqlite3_busy_timeout(Db(), 1000);
        // The game is the only user of its settings, so the file stays locked while it runs: that drops the
        // per-transaction lock calls and the shared-memory index (most of a write's system calls), and a
        // second store on the same folder fails at open instead of keeping its own copy of the values and
        // overwriting this one's saves. It must be set before the first read so WAL never sets up shared
        // memory.
        Execute("PRAGMA locking_mode=EXCLUSIVE");
        if (sqlite3_db_readonly(Db(), "main") == 1) Fail(SQLITE_READONLY, "the file is read-only");

        // Everything up to the schema check only reads, so a file that turns out not to be ours is moved
        // aside exactly as it was found. Settings files are small, so a full page check at start-up is cheap
        // and catches damage that a header check misses before it turns into a failed read in the middle of a
        // game.
        std::string check = QueryText("PRAGMA quick_check");
        if (check != "ok") Fail(SQLITE_CORRUPT, "integrity check failed: " + check);
        if (QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'") !=
            "0") {
            _select = Prepare("SELECT key, type, value FROM settings");
        }

        std::string mode = QueryText("PRAGMA journal_mode=WAL");
        if (mode != "wal") Fail(SQLITE_ERROR, "cannot switch to WAL journal mode (got '" + mode + "')");
        Execute("PRAGMA synchronous=NORMAL");
        Execute(CreateTableSql);

        if (!_select) _select = Prepare("SELECT key, type, value FROM settings");
        _upsert = Prepare("INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
        _delete = Prepare("DELETE FROM settings WHERE key = ?1");
        _deleteAll = Prepare("DELETE FROM settings");
        _begin = Prepare("BEGIN IMMEDIATE");
        _commit = Prepare("COMMIT");
        _rollback = Prepare("ROLLBACK");
    }

    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Each write below is a single statement in autocommit mode, which SQLite runs as its own transaction:
    // the change is committed to the WAL before the call returns. They return an SQLite result code.
    int Upsert(std::string_view key, const SettingValue& value) {
        sqlite3_stmt* upsert = _upsert.get();
        BindText(upsert, 1, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            BindText(upsert, 2, IntType);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            BindText(upsert, 2, FloatType);
            sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            BindText(upsert, 2, StringType);
            BindText(upsert, 3, std::get<std::string>(value));
        }
        return Run(upsert);
    }

    int Delete(std::string_view key) {
        BindText(_delete.get(), 1, key);
        return Run(_delete.get());
    }

    int DeleteAll() { return Run(_deleteAll.get()); }

    // Runs several writes as one transaction, holding the connection so no checkpoint runs in the middle;
    // if any fails, none of them is left on disk.
    template <class Writes>
    int InTransaction(Writes&& writes) {
        DbLock lock(Db());
        int rc = Run(_begin.get());
        if (rc == SQLITE_OK) rc = writes();
        if (rc == SQLITE_OK) rc = Run(_commit.get());
        if (rc != SQLITE_OK) RollbackIfOpen();
        return rc;
    }

    // A file deleted or replaced under an open handle takes writes without complaint on POSIX and loses them
    // at the next start, so writes ask first.
    bool FileHasMoved() {
        int moved = 0;
        if (sqlite3_file_control(Db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
        return moved != 0;
    }

    const std::string& LastError() const { return _lastError; }

    void KeepWalOnClose(bool keep) {
        int flag = keep ? 1 : 0;
        sqlite3_file_control(Db(), "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    // The file is a valid store: from now on a clean close folds the WAL back and deletes it, and
    // checkpoints move off the writer's thread.
    void Accept() {
        KeepWalOnClose(false);
        _checkpointer = std::make_unique<IdleCheckpointer>(Db());
        // Replaces SQLite's automatic checkpoint, which would run inside the commit.
        sqlite3_wal_hook(Db(), &SqliteConnection::OnWalCommit, this);
    }

    std::optional<std::string> TakeCheckpointFailure() {
        return _checkpointer ? _checkpointer->TakeFailure() : std::nullopt;
    }

    template <class Row>
    void ForEachRow(Row&& row) {
        sqlite3_stmt* select = _select.get();
        for (;;) {
            int rc = sqlite3_step(select);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string message = sqlite3_errmsg(Db());
                sqlite3_reset(select);
                throw SqliteFailure{rc, "reading the values failed: " + message};
            }
            row(select);
        }
        sqlite3_reset(select);
    }

private:
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames) {
        if (frames >= ForcedCheckpointFrames) {
            sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else {
            static_cast<SqliteConnection*>(self)->_checkpointer->Committed(frames);
        }
        return SQLITE_OK;
    }

    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    sqlite3* Db() const { return _db.get(); }

    void RollbackIfOpen() {
        if (sqlite3_get_autocommit(Db()) == 0) {
            std::string kept = std::move(_lastError);
            Run(_rollback.get());
            _lastError = std::move(kept);
        }
    }

    [[noreturn]] void Fail(int code, const std::string& what) {
        std::string message = what;
        if (Db() != nullptr && sqlite3_errcode(Db()) != SQLITE_OK)
            message += ": " + std::string(sqlite3_errmsg(Db()));
        throw SqliteFailure{code, message};
    }

    void Execute(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(Db(), sql, nullptr, nullptr, &error);
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        if (rc != SQLITE_OK) throw SqliteFailure{rc, std::string(sql) + " failed: " + message};
    }

    // Returns the first column of the first row, or throws with the step's error.
    std::string QueryText(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(Db(), sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) Fail(rc, std::string(sql) + " failed");
        rc = sqlite3_step(raw);
        std::string text;
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(raw, 0);
            if (value != nullptr) text.assign(reinterpret_cast<const char*>(value));
        } else if (rc != SQLITE_DONE) {
            Fail(rc, std::string(sql) + " failed");
        }
        return text;
    }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(Db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) {
            // The table is there but with other columns: some other program's database.
            SqliteFailure failure{
                rc, "the file does not hold a settings table: " + std::string(sqlite3_errmsg(Db()))};
            failure.notAStore = (rc & 0xff) == SQLITE_ERROR;
            throw failure;
        }
        return statement;
    }

    static void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
        // Keys and values go in as parameters with an explicit length, so any text, quotes, SQL or NUL bytes
        // included, is stored verbatim.
        // A null pointer would bind SQL NULL, so an empty view always points at a real empty string.
        const char* data = text.data() != nullptr ? text.data() : "";
        sqlite3_bind_text64(statement, index, data, text.size(), StaticBuffer, SQLITE_UTF8);
    }

    int Run(sqlite3_stmt* statement) {
        DbLock lock(Db());  // keeps the checkpoint thread from replacing the error message before we read it
        int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            _lastError = sqlite3_errmsg(Db());
        } else {
            rc = SQLITE_OK;
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc;
    }

    // Declared first so it is destroyed last, after every statement on it is finalized.
    DbHandle _db;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    std::string _lastError;
    // Declared last so its thread stops before the handle it uses is closed.
    std::unique_ptr<IdleCheckpointer> _checkpointer;
};

namespace {

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

// Turns one row into a value; a row a person edited into something we cannot read is skipped with a warning
// instead of failing the whole store.
std::optional<SettingValue> ReadValue(sqlite3_stmt* row, const std::string& key, const fs::path& file) {
    std::string type = ColumnString(row, 1);
    int storage = sqlite3_column_type(row, 2);
    if (type == IntType && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return SettingValue{static_cast<std::int32_t>(value)};
        }
    } else if (type == FloatType && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return SettingValue{static_cast<float>(sqlite3_column_double(row, 2))};
    } else if (type == FloatType && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        return SettingValue{std::numeric_limits<float>::quiet_NaN()};
    } else if (type == StringType && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        return SettingValue{ColumnString(row, 2)};
    }
    Log::Warning("Settings: ignoring key " + Quoted(key) + " in " + QuotedPath(file) +
                 ": its stored value does not fit type " + Quoted(type));
    return std::nullopt;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// Fails now, naming the folder, rather than at the first Set in the middle of a game.
void PrepareFolder(const fs::path& folder) {
    if (folder.empty()) throw StorageError("Settings folder path is empty");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw StorageError("Cannot create settings folder " + QuotedPath(folder) + ": " + error.message());
    if (!fs::is_directory(folder, error)) {
        throw StorageError("Settings folder " + QuotedPath(folder) + " is not a folder" +
                           (error ? ": " + error.message() : std::string()));
    }
    // Permission bits do not tell the whole story (read-only mounts, ACLs, root), so try an actual write.
    fs::path probe = folder / ".settings-write-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StorageError("Cannot write to settings folder " + QuotedPath(folder) + ": " + ErrnoText(errno));
    bool written = ::write(fd, "ok", 2) == 2;
    int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
        throw StorageError("Cannot write to settings folder " + QuotedPath(folder) + ": " +
                           ErrnoText(writeError));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Keeps the damaged file (someone may want to look at it) under a name that never collides with an earlier
// one. The -wal and -shm companions follow it: a stale WAL left under the old name would be replayed into the
// fresh store, and keeping SQLite's naming lets the moved file be opened with its WAL.
fs::path MoveAside(const fs::path& file) {
    std::string stem = file.string() + ".corrupt-" + UtcStamp();
    fs::path aside = stem;
    std::error_code error;
    for (int n = 1; fs::exists(aside, error) || fs::exists(WithSuffix(aside, "-wal"), error); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    fs::rename(file, aside, error);
    if (error) {
        throw StorageError("Cannot move damaged settings file " + QuotedPath(file) + " to " +
                           QuotedPath(aside) + ": " + error.message());
    }
    for (std::string_view companion : {std::string_view("-wal"), std::string_view("-shm")}) {
        fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, error)) continue;
        fs::rename(from, WithSuffix(aside, companion), error);
        if (error && !fs::remove(from, error)) {
            throw StorageError("Cannot move " + QuotedPath(from) + " out of the way: " + error.message());
        }
    }
    return aside;
}

// A store file and its WAL, if any, copied into a fresh folder under the temp directory, removed with it.
class ScratchCopy {
public:
    explicit ScratchCopy(const fs::path& file) {
        std::string pattern = (fs::temp_directory_path() / "tidepool-saved-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw StorageError("Cannot make a folder to read " + QuotedPath(file) +
                               " from: " + std::generic_category().message(errno));
        }
        _folder = pattern;
        std::error_code error;
        fs::copy_file(file, File(), error);
        fs::path wal = WithSuffix(file, "-wal");
        if (!error && fs::exists(wal, error)) fs::copy_file(wal, WithSuffix(File(), "-wal"), error);
        if (error) {
            std::string why = error.message();
            fs::remove_all(_folder, error);  // the destructor does not run for a throwing constructor
            throw StorageError("Cannot copy " + QuotedPath(file) + " to read it: " + why);
        }
    }
    ~ScratchCopy() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    fs::path File() const { return _folder / SqliteSettingsStore::FileName; }

private:
    fs::path _folder;
};

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& folder) {
    PrepareFolder(folder);
    fs::path file = folder / FileName;
    std::error_code error;
    if (fs::exists(file, error) && !fs::is_regular_file(file, error)) {
        throw StorageError("Cannot open settings store " + QuotedPath(file) +
                           ": it exists but is not a regular file");
    }
    std::unique_ptr<SqliteConnection> connection;
    Values values;
    try {
        connection = std::make_unique<SqliteConnection>(file);
        connection->ForEachRow([&](sqlite3_stmt* row) {
            std::string key = ColumnString(row, 0);
            if (auto value = ReadValue(row, key, file)) values.emplace(std::move(key), std::move(*value));
        });
        connection->Accept();
    } catch (const SqliteFailure& failure) {
        if (!failure.Damaged()) {
            std::string hint = (failure.code & 0xff) == SQLITE_BUSY ? " (another program has it open)" : "";
            throw StorageError("Cannot open settings store " + QuotedPath(file) + ": " + failure.message +
                               hint);
        }
        // The handle must be closed before the file moves, or its locks would follow the old inode.
        connection.reset();
        values.clear();
        fs::path aside = MoveAside(file);
        Log::Error("Settings: " + QuotedPath(file) + " is not a valid settings store (" + failure.message +
                   "); moved it to " + QuotedPath(aside) + " and started a fresh store");
        try {
            connection = std::make_unique<SqliteConnection>(file);
            connection->Accept();
        } catch (const SqliteFailure& again) {
            throw StorageError("Cannot create settings store " + QuotedPath(file) + ": " + again.message);
        }
    }
    return std::unique_ptr<SqliteSettingsStore>(
        new SqliteSettingsStore(std::move(file), std::move(connection), std::move(values)));
}

bool SqliteSettingsStore::CopySaved(const fs::path& folder, SettingsStore& into) {
    fs::path file = folder / FileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    // SQLite cannot read a WAL store, even read-only, without making a -shm file beside it, which an
    // unwritable folder refuses; and a WAL a kill left holds the last commits. So the file and its WAL are
    // read from a copy in the temp folder, and the player's own files are never opened.
    ScratchCopy copy(file);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    DbHandle db(raw);
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(raw, "SELECT key, type, value FROM settings", -1, &select, nullptr);
    for (int step = rc; rc == SQLITE_OK && (step = sqlite3_step(select)) != SQLITE_DONE;) {
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        std::string key = ColumnString(select, 0);
        if (auto value = ReadValue(select, key, file)) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                into.SetInt(key, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                into.SetFloat(key, *f);
            } else {
                into.SetString(key, std::get<std::string>(*value));
            }
        }
    }
    std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK)
        throw StorageError("Cannot read settings store " + QuotedPath(file) + ": " + message);
    return true;
}

SqliteSettingsStore::SqliteSettingsStore(fs::path file, std::unique_ptr<SqliteConnection> connection,
                                         Values values)
    : _file(std::move(file)), _connection(std::move(connection)), _values(std::move(values)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

const SettingValue* SqliteSettingsStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void SqliteSettingsStore::Put(std::string_view key, SettingValue value) {
    const bool inBatch = NoteInBatch(key);
    // Memory first: whatever happens on disk, the game reads back what it wrote.
    auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        it = _values.emplace(std::string(key), std::move(value)).first;
    }
    if (inBatch) return;
    const SettingValue& stored = it->second;
    Persist(key, [&](SqliteConnection& connection) { return connection.Upsert(key, stored); });
}

void SqliteSettingsStore::Erase(std::string_view key) {
    const bool inBatch = NoteInBatch(key);
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    if (inBatch) return;
    // Deleted on disk even when memory had no such key: an earlier failed write may have left it there.
    Persist(key, [&](SqliteConnection& connection) { return connection.Delete(key); });
}

void SqliteSettingsStore::EraseAll() {
    if (_inBatch && !_beforeBatchErasedAll) {
        _beforeBatchErasedAll = std::move(_values);
        _keysBeforeErasedAll = _batchKeys.size();
    }
    _values.clear();
    if (_inBatch) return;
    Persist(std::nullopt, [](SqliteConnection& connection) { return connection.DeleteAll(); });
}

bool SqliteSettingsStore::NoteInBatch(std::string_view key) {
    if (!_inBatch) return false;
    // A transaction touches a handful of keys, so a linear look beats a set.
    const auto noted = std::find_if(_batchKeys.begin(), _batchKeys.end(),
                                    [&](const BatchKey& batchKey) { return batchKey.key == key; });
    if (noted == _batchKeys.end()) {
        const SettingValue* before = Find(key);
        _batchKeys.push_back({std::string(key), before ? std::optional<SettingValue>(*before) : std::nullopt});
    }
    return true;
}

void SqliteSettingsStore::BeginBatch() {
    _inBatch = true;
    _batchKeys.clear();
    _beforeBatchErasedAll.reset();
}

void SqliteSettingsStore::EndBatch(bool commit) {
    _inBatch = false;
    if (!commit) {
        // Back to the values from before the transaction: the whole set from before a wipe, then each key
        // the transaction had changed before it, as it was.
        size_t revert = _batchKeys.size();
        if (_beforeBatchErasedAll) {
            _values = std::move(*_beforeBatchErasedAll);
            revert = _keysBeforeErasedAll;
        }
        for (size_t i = revert; i-- > 0;) {
            BatchKey& batchKey = _batchKeys[i];
            if (batchKey.before)
                _values.insert_or_assign(std::move(batchKey.key), std::move(*batchKey.before));
            else if (auto it = _values.find(batchKey.key); it != _values.end())
                _values.erase(it);
        }
    } else if (_beforeBatchErasedAll) {
        Persist(std::nullopt, [this](SqliteConnection& connection) { return RewriteAll(connection); });
    } else if (!_batchKeys.empty()) {
        // Named by its first key in a failure's log line; the rest went the same way.
        Persist(_batchKeys.front().key, [this](SqliteConnection& connection) { return WriteBatch(connection); });
    }
    _batchKeys.clear();
    _beforeBatchErasedAll.reset();
}

void SqliteSettingsStore::Persist(std::optional<std::string_view> key,
                                  const std::function<int(SqliteConnection&)>& write) {
    // Only built when something goes wrong, so a healthy write allocates nothing for the log.
    auto subject = [&] { return key ? "key " + Quoted(*key) : std::string("all keys"); };
    if (_connection && _connection->FileHasMoved()) {
        Log::Error("Settings: " + QuotedPath(_file) +
                   " was removed or replaced while the game was running; saving " + subject() +
                   " recreates it from memory");
        _connection.reset();
        _diskBehind = true;
    }
    if (!_connection) {
        try {
            std::error_code ignored;  // if the folder cannot be recreated, opening the file says why
            fs::create_directories(_file.parent_path(), ignored);
            _connection = std::make_unique<SqliteConnection>(_file);
            _connection->Accept();
        } catch (const SqliteFailure& failure) {
            Log::Error("Settings: could not save " + subject() + " to " + QuotedPath(_file) + ": " +
                       failure.message + "; the value is kept in memory");
            return;
        }
    }
    int rc = _diskBehind ? RewriteAll(*_connection) : write(*_connection);
    if (rc != SQLITE_OK) {
        Log::Error("Settings: could not save " + subject() + " to " + QuotedPath(_file) + ": " +
                   _connection->LastError() + "; the value is kept in memory and the next save retries");
        _diskBehind = true;
        return;
    }
    _diskBehind = false;
    if (auto failure = _connection->TakeCheckpointFailure()) {
        Log::Warning("Settings: background checkpoint of " + QuotedPath(_file) + " failed: " + *failure +
                     "; the next one retries");
    }
}

// After a failed write we no longer know which rows on disk are stale, and a settings store is small, so the
// cheapest correct repair is to replace the file's contents with memory in one transaction.
int SqliteSettingsStore::RewriteAll(SqliteConnection& connection) const {
    return connection.InTransaction([&] {
        int rc = connection.DeleteAll();
        for (auto it = _values.begin(); rc == SQLITE_OK && it != _values.end(); ++it) {
            rc = connection.Upsert(it->first, it->second);
        }
        return rc;
    });
}

int SqliteSettingsStore::WriteBatch(SqliteConnection& connection) const {
    return connection.InTransaction([&] {
        int rc = SQLITE_OK;
        for (auto noted = _batchKeys.begin(); rc == SQLITE_OK && noted != _batchKeys.end(); ++noted) {
            auto it = _values.find(noted->key);
            rc = it == _values.end() ? connection.Delete(noted->key) : connection.Upsert(noted->key, it->second);
        }
        return rc;
    });
}

}  // namespace tidepool::engine

#include "engine/storage/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on a file with a separate raw connection, the way another program (or a person with the sqlite3
// shell) would touch it.
void RawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The moved-aside main files, without their -wal/-shm companions.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> main;
    for (const fs::path& p : FilesStartingWith(folder, "settings.db.corrupt-")) {
        std::string name = p.filename().string();
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) main.push_back(p);
    }
    return main;
}

bool SomeLineNamesBoth(const LogCapture& capture, LogLevel level, const std::string& a,
                       const std::string& b) {
    for (const LogLine& line : capture.Lines()) {
        if (line.level == level && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void ExpectSameValue(const SettingsStore& store, const std::string& key, const SettingValue& expected) {
    // Reading each type checks the value and that its type came back too.
    const auto* i = std::get_if<std::int32_t>(&expected);
    const auto* f = std::get_if<float>(&expected);
    const auto* s = std::get_if<std::string>(&expected);
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, 99), i ? *i : 99);
    std::string text = store.GetString(key, "absent");
    EXPECT_TRUE(text == (s ? *s : "absent")) << "read " << text.size() << " bytes";
    float read = store.GetFloat(key, 99.f);
    if (f && std::isnan(*f)) {
        EXPECT_TRUE(std::isnan(read));
    } else {
        // Bit for bit, so -0.0 against 0.0 or a float that went through a lossy conversion is caught.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(f ? *f : 99.f)) << read;
    }
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return folder.Path() / SqliteSettingsStore::FileName; }

    test::TempFolder folder;
};

TEST_F(SqliteSettingsStoreTest, OpenCreatesTheFolderAndTheFileInIt) {
    fs::path nested = folder.Path() / "player" / "data";
    auto store = SqliteSettingsStore::Open(nested);
    EXPECT_EQ(store->FilePath(), nested / "settings.db");
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.db"));
}

TEST_F(SqliteSettingsStoreTest, EveryKindOfValueSurvivesCloseAndReopen) {
    struct Case {
        std::string key;
        SettingValue value;
    };
    const std::vector<Case> cases = {
        {"int zero", 0},
        {"int one", 1},
        {"int negative", -1},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"float tenth", 0.1f},  // not exact in binary: a detour through text would change it
        {"float whole", 3.f},   // must stay a float, not become the int 3
        {"float negative zero", -0.f},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", ""s},
        {"string plain", "Shelly"s},
        {"string unicode", "Crab 🦀 über café"s},
        {"string embedded nul", "a\0b\0"s},
        {"string not utf8", "\xff\xfe\x80"s},
        {"string newlines", "line one\nline two\r\n"s},
        {"string json", R"({"level":3,"stars":[1,2]})"s},
        {"string large", std::string(1 << 20, 'x')},
    };
    LogCapture capture;
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        for (const Case& c : cases) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) store->SetInt(c.key, v);
                    if constexpr (std::is_same_v<T, float>) store->SetFloat(c.key, v);
                    if constexpr (std::is_same_v<T, std::string>) store->SetString(c.key, v);
                },
                c.value);
        }
    }
    auto reopened = SqliteSettingsStore::Open(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectSameValue(*reopened, c.key, c.value);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

TEST_F(SqliteSettingsStoreTest, OverwritesTypeChangesAndDeletionsSurviveReopen) {
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        store->SetInt("coins", 10);
        store->SetInt("coins", 25);
        store->SetInt("best", 3);
        store->SetString("best", "three");
        store->SetFloat("volume", 0.5f);
        store->SetString("name", "Shelly");
        store->SetInt("tutorial", 1);
    }
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        EXPECT_EQ(store->GetInt("coins"), 25);
        EXPECT_EQ(store->GetInt("best", -1), -1);
        EXPECT_EQ(store->GetString("best"), "three");
        store->DeleteKey("volume");
        store->DeleteKey("not-there");
    }
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        EXPECT_FALSE(store->HasKey("volume"));
        EXPECT_TRUE(store->HasKey("coins"));
        EXPECT_TRUE(store->HasKey("name"));
        store->DeleteAll();
    }
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        for (const char* key : {"coins", "best", "volume", "name", "tutorial"})
            EXPECT_FALSE(store->HasKey(key)) << key;
        store->SetInt("coins", 1);
    }
    auto store = SqliteSettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("coins"), 1);
}

TEST_F(SqliteSettingsStoreTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE settings; --",
        "x' OR '1'='1",
        "key'; DELETE FROM settings WHERE '1'='1",
        "%",
        "_",
        "*",
        "?1",
        ":name",
        "@p $q",
        "settings",
        "",
        "\0"s,
        "\\' \\\" \\\\",
        "tab\there\nnewline",
        std::string(2000, 'k'),
    };
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
        store->SetString("payload", "'); DROP TABLE settings; --");
        store->DeleteKey("%");  // a pattern-matching delete would take every key with it
    }
    auto store = SqliteSettingsStore::Open(folder.Path());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        if (keys[i] == "%") {
            EXPECT_FALSE(store->HasKey(keys[i]));
        } else {
            EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i));
        }
    }
    EXPECT_EQ(store->GetString("payload"), "'); DROP TABLE settings; --");
}

// A string_view with no buffer behind it is a legal empty key or value and must not turn into SQL NULL.
TEST_F(SqliteSettingsStoreTest, NullEmptyViewsAreEmptyStrings) {
    LogCapture capture;
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        store->SetString("empty value", std::string_view{});
        store->SetInt(std::string_view{}, 5);
        store->DeleteKey("empty value");
        store->SetString("empty value", std::string_view{});
        store->DeleteKey(std::string_view{});
        store->SetInt(std::string_view{}, 6);  // last, so no later write can repair a bad one
    }
    auto store = SqliteSettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("", -1), 6);
    EXPECT_EQ(store->GetString("empty value", "absent"), "");
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

TEST_F(SqliteSettingsStoreTest, DamagedStoreFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store file, for the cases that damage one.
    std::string healthy;
    {
        test::TempFolder scratch;
        {
            auto store = SqliteSettingsStore::Open(scratch.Path());
            for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
        healthy = ReadFile(scratch.Path() / "settings.db");
        ASSERT_GT(healthy.size(), 3 * 4096u);
    }
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 1)); }},
        {"a text file", [](const fs::path& f) { WriteFile(f, "coins=10\nname=Shelly\n"); }},
        {"header cut short", [&](const fs::path& f) { WriteFile(f, healthy.substr(0, 50)); }},
        {"magic only", [](const fs::path& f) { WriteFile(f, "SQLite format 3\0\x10"s); }},
        {"pages overwritten",
         [&](const fs::path& f) {
             std::string damaged = healthy;
             for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = '\xAB';
             WriteFile(f, damaged);
         }},
        {"another program's database",
         [](const fs::path& f) {
             RawSql(f, "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', 1);");
         }},
        {"garbage with stale companions",
         [](const fs::path& f) {
             WriteFile(f, RandomBytes(4096, 2));
             WriteFile(fs::path(f.string() + "-wal"), RandomBytes(5000, 3));
             WriteFile(fs::path(f.string() + "-shm"), RandomBytes(32768, 4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder caseFolder;
        fs::path file = caseFolder.Path() / "settings.db";
        c.damage(file);
        std::string original = ReadFile(file);
        bool hadWal = fs::exists(file.string() + "-wal");
        std::string originalWal = hadWal ? ReadFile(file.string() + "-wal") : "";

        LogCapture capture;
        {
            auto store = SqliteSettingsStore::Open(caseFolder.Path());
            std::vector<fs::path> aside = AsideFiles(caseFolder.Path());
            ASSERT_EQ(aside.size(), 1u);
            // EXPECT_TRUE rather than EXPECT_EQ: a failure must not print kilobytes of binary.
            EXPECT_TRUE(ReadFile(aside[0]) == original);
            EXPECT_TRUE(SomeLineNamesBoth(capture, LogLevel::Error, file.string(), aside[0].string()));
            if (hadWal) {
                EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == originalWal);
                EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
            }
            EXPECT_FALSE(store->HasKey("a"));
            EXPECT_FALSE(store->HasKey("key1"));
            store->SetInt("coins", 5);
        }
        capture.Clear();
        auto reopened = SqliteSettingsStore::Open(caseFolder.Path());
        EXPECT_EQ(reopened->GetInt("coins"), 5);
        EXPECT_EQ(AsideFiles(caseFolder.Path()).size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    }
}

// A file that was created but never written (the game died right after creating it) is an empty database, not
// a damaged one: nothing to move aside and nothing to report.
TEST_F(SqliteSettingsStoreTest, EmptyFileIsAFreshStoreNotADamagedOne) {
    WriteFile(File(), "");
    LogCapture capture;
    auto store = SqliteSettingsStore::Open(folder.Path());
    store->SetInt("coins", 2);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(SqliteSettingsStoreTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
    std::vector<std::string> originals;
    for (unsigned round = 0; round < 3; ++round) {
        originals.push_back(RandomBytes(4096, 10 + round));
        WriteFile(File(), originals.back());
        LogCapture capture;
        SqliteSettingsStore::Open(folder.Path());
    }
    std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> moved;
    for (const fs::path& p : aside) moved.push_back(ReadFile(p));
    std::sort(moved.begin(), moved.end());
    std::sort(originals.begin(), originals.end());
    EXPECT_TRUE(moved == originals);
}

// Rows a person edited by hand, or a later build wrote, are skipped one by one; the rest of the store loads.
TEST_F(SqliteSettingsStoreTest, UnreadableRowsAreSkippedWithAWarning) {
    SqliteSettingsStore::Open(folder.Path())->SetInt("good", 7);
    RawSql(File(),
           "INSERT INTO settings VALUES('wide int', 'int', 1099511627776);"
           "INSERT INTO settings VALUES('text int', 'int', 'seven');"
           "INSERT INTO settings VALUES('future type', 'bool', 1);");
    LogCapture capture;
    auto store = SqliteSettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("good"), 7);
    for (const char* key : {"wide int", "text int", "future type"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, key)) << key;
    }
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

TEST_F(SqliteSettingsStoreTest, UnusableFolderThrowsStorageErrorNamingTheFolder) {
    fs::path regularFile = folder.Path() / "a-file";
    WriteFile(regularFile, "not a folder");
    fs::path storeIsAFolder = folder.Path() / "store-is-a-folder";
    fs::create_directories(storeIsAFolder / "settings.db");

    struct Case {
        const char* name;
        fs::path folder;
        const char* reason;
    };
    const Case cases[] = {
        {"under a regular file", regularFile / "sub", "Not a directory"},
        {"deep under a regular file", regularFile / "a" / "b", "Not a directory"},
        {"a regular file", regularFile, "Not a directory"},
        {"store file is a folder", storeIsAFolder, "settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SqliteSettingsStore::Open(c.folder);
            ADD_FAILURE() << "Open succeeded";
        } catch (const StorageError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.folder.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    EXPECT_EQ(ReadFile(regularFile), "not a folder");
}

TEST_F(SqliteSettingsStoreTest, ReadOnlyFolderThrowsStorageError) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    fs::path locked = folder.Path() / "locked";
    fs::create_directories(locked);
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    try {
        SqliteSettingsStore::Open(locked);
        ADD_FAILURE() << "Open succeeded";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(locked.string()), std::string::npos) << error.what();
    }
    chmod(locked.c_str(), 0700);
}

// A healthy file that someone else holds locked must be reported, never mistaken for damage and moved away.
TEST_F(SqliteSettingsStoreTest, LockedStoreThrowsAndIsLeftInPlace) {
    SqliteSettingsStore::Open(folder.Path())->SetInt("coins", 9);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    try {
        SqliteSettingsStore::Open(folder.Path());
        ADD_FAILURE() << "Open succeeded while another program held the file";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(File().string()), std::string::npos) << error.what();
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());

    // A second store on the same folder would keep its own copy of every value and overwrite the first one's
    // saves, so it is refused while the first is open.
    {
        auto first = SqliteSettingsStore::Open(folder.Path());
        EXPECT_THROW(SqliteSettingsStore::Open(folder.Path()), StorageError);
        first->SetInt("coins", 10);
    }
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_EQ(SqliteSettingsStore::Open(folder.Path())->GetInt("coins"), 10);
}

// The store file vanishing while the game runs must not silently swallow writes: the write is reported with
// its key, memory keeps serving the values, and the file is rebuilt from memory.
TEST_F(SqliteSettingsStoreTest, StoreRemovedWhileOpenIsReportedAndRebuiltFromMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> remove;
    };
    const Case cases[] = {
        {"file and companions removed",
         [](const fs::path& f) {
             for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"})
                 fs::remove(f / name);
         }},
        {"whole folder removed", [](const fs::path& f) { fs::remove_all(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder caseFolder;
        fs::path data = caseFolder.Path() / "data";
        {
            auto store = SqliteSettingsStore::Open(data);
            store->SetInt("coins", 40);
            store->SetString("name", "Shelly");
            c.remove(data);

            LogCapture capture;
            store->SetInt("level", 3);
            EXPECT_TRUE(
                SomeLineNamesBoth(capture, LogLevel::Error, "'level'", (data / "settings.db").string()));
            EXPECT_EQ(store->GetInt("level"), 3);
            EXPECT_EQ(store->GetInt("coins"), 40);
            EXPECT_EQ(store->GetString("name"), "Shelly");
            capture.Clear();
            store->SetInt("coins", 41);
            EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        }
        auto reopened = SqliteSettingsStore::Open(data);
        EXPECT_EQ(reopened->GetInt("coins"), 41);
        EXPECT_EQ(reopened->GetInt("level"), 3);
        EXPECT_EQ(reopened->GetString("name"), "Shelly");
    }
}

// Rows in a copy of the main file taken without its WAL: what the file holds once the WAL is folded back.
int RowsInMainFileAlone(const fs::path& file) {
    test::TempFolder scratch;
    fs::path copy = scratch.Path() / "copy.db";
    std::error_code error;
    fs::copy_file(file, copy, error);
    if (error) return -1;
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT count(*) FROM settings",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

// Checkpoints (which fsync) are kept out of Set calls by running them once writes pause; the WAL must still
// be folded back into the file then, or only a write paying for it would ever empty it.
TEST_F(SqliteSettingsStoreTest, WalIsFoldedIntoTheFileOnceWritesPause) {
    auto store = SqliteSettingsStore::Open(folder.Path());
    for (int i = 0; i < 700; ++i) store->SetString("unlock_" + std::to_string(i), std::string(200, 'u'));
    // A copy taken mid-checkpoint can be torn, so look again until the deadline.
    int rows = RowsInMainFileAlone(File());
    for (int wait = 0; wait < 100 && rows != 700; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        rows = RowsInMainFileAlone(File());
    }
    EXPECT_EQ(rows, 700);
    EXPECT_EQ(store->GetString("unlock_699"), std::string(200, 'u'));
}

// Writes that never pause still get checkpoints, so the WAL stays about the size SQLite would keep it at
// (a thousand pages of 4 KiB) instead of growing with every write.
TEST_F(SqliteSettingsStoreTest, WalStaysBoundedUnderWritesThatNeverPause) {
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        for (int i = 0; i < 3000; ++i) store->SetInt("frame", i);
        EXPECT_LT(fs::file_size(folder.Path() / "settings.db-wal"), 5'000'000u);
    }
    EXPECT_EQ(SqliteSettingsStore::Open(folder.Path())->GetInt("frame"), 2999);
}

// Lowers the file size limit so writes fail the way they do on a full disk, and puts it back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _savedHandler = signal(SIGXFSZ, SIG_IGN);  // report EFBIG instead of killing the process
        rlimit lowered = _saved;
        lowered.rlim_cur = bytes;
        _applied = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        if (!_applied) return;
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _savedHandler);
        _applied = false;
    }
    bool Applied() const { return _applied; }

private:
    rlimit _saved{};
    void (*_savedHandler)(int) = nullptr;
    bool _applied = false;
};

TEST_F(SqliteSettingsStoreTest, FailedWriteIsLoggedKeptInMemoryAndSavedByTheNextWrite) {
    const std::string big(2 << 20, 'b');
    {
        auto store = SqliteSettingsStore::Open(folder.Path());
        store->SetInt("coins", 1);
        LogCapture capture;
        {
            FileSizeLimit full(256 * 1024);
            ASSERT_TRUE(full.Applied());
            store->SetString("replay", big);
            EXPECT_TRUE(SomeLineNamesBoth(capture, LogLevel::Error, "'replay'", File().string()));
            EXPECT_TRUE(store->GetString("replay") == big);
        }
        capture.Clear();
        store->SetInt("coins", 2);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    }
    auto reopened = SqliteSettingsStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_TRUE(reopened->GetString("replay") == big);
}

// Runs `writes` on the store in a child process and kills the child with SIGKILL the moment they return,
// with no chance to close anything.
void KilledRightAfter(const fs::path& folder, const std::function<void(SqliteSettingsStore&)>& writes) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only plain calls here: the child must never return into the test framework.
        close(ready[0]);
        try {
            auto store = SqliteSettingsStore::Open(folder);
            writes(*store);
            char done = 'k';
            if (write(ready[1], &done, 1) != 1) _exit(3);
        } catch (...) {
            _exit(2);
        }
        for (;;) pause();
    }
    close(ready[1]);
    char signal = 0;
    ssize_t got = read(ready[0], &signal, 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "child failed before writing, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // A clean close would have folded the WAL into the main file and removed it; its presence shows the child
    // really died holding the store open.
    EXPECT_TRUE(fs::exists(folder / "settings.db-wal"));
}

// The durability promise: once Set/Delete returns, the change is in the file even if the process is killed
// the next instant with no chance to close anything.
TEST_F(SqliteSettingsStoreTest, WritesSurviveTheProcessBeingKilledRightAfterTheyReturn) {
    SqliteSettingsStore::Open(folder.Path())->SetInt("old", 1);

    KilledRightAfter(folder.Path(), [](SqliteSettingsStore& store) {
        for (int i = 0; i < 200; ++i) store.SetInt("counter", i);
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "Killed Crab");
        store.DeleteKey("old");
        store.SetInt("last", 42);
    });

    LogCapture capture;
    auto store = SqliteSettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("counter"), 199);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("name"), "Killed Crab");
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_EQ(store->GetInt("last"), 42);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A transaction's writes reach the file together: a kill before its commit leaves none of them, a kill
// after it, all of them.
TEST_F(SqliteSettingsStoreTest, TransactionIsInTheFileWholeOrNotAtAllAfterAKill) {
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the commit" : "killed before the commit");
        {
            auto store = SqliteSettingsStore::Open(folder.Path());
            store->SetInt("money", 100);
            store->SetInt("level", 4);
            store->SetString("doomed", "x");
        }
        KilledRightAfter(folder.Path(), [commit](SqliteSettingsStore& store) {
            // Never destroyed: the child dies with it open, as a kill mid-transaction leaves it.
            auto* transaction = new SettingsStore::Transaction(store);
            store.SetInt("money", 150);
            store.SetInt("level", 5);
            store.DeleteKey("doomed");
            if (commit) transaction->Commit();
        });

        auto store = SqliteSettingsStore::Open(folder.Path());
        EXPECT_EQ(store->GetInt("money"), commit ? 150 : 100);
        EXPECT_EQ(store->GetInt("level"), commit ? 5 : 4);
        EXPECT_EQ(store->HasKey("doomed"), !commit);
    }
}

}  // namespace
}  // namespace tidepool::engine

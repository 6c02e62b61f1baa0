// Where the player's progress lives when the data folder cannot be written.
#include "app/tidepool/PlayerStorage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::app {
namespace {

namespace fs = std::filesystem;

// Gives the raw bytes of the file, in binary so that nothing is translated and two reads can be
// compared exactly. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes a folder unwritable for as long as it lives. Root writes through permission bits, so for root the
// folder is made immutable instead, which holds against root too where the file system supports it.
class UnwritableFolder {
public:
    // The effective user decides the method, since that is the identity the kernel checks on a
    // write. Only the immutable way can report failure here; Holds() then tests the result of
    // either way.
    explicit UnwritableFolder(const fs::path& folder) : _folder(folder) {
        if (geteuid() == 0) {
            _immutable = SetImmutable(true);
        } else {
            chmod(_folder.c_str(), 0555);
        }
    }
    // The immutable flag has to go first, because an immutable folder refuses chmod as well.
    // Create the guard after the temporary folder, so that it is destroyed earlier and the folder
    // can be written again when its contents are deleted.
    ~UnwritableFolder() {
        if (_immutable) SetImmutable(false);
        chmod(_folder.c_str(), 0755);
    }
    // A copy's destructor would make the folder writable again while the first guard still counts
    // on it.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // False where neither way works here, so the test has nothing to show.
    bool Holds() const {
        // Tries a real write instead of trusting the calls above: if a new file can be created,
        // the folder does not hold. The probe is removed again so that the test finds only its own
        // files there.
        const fs::path probe = _folder / "probe";
        int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return true;
        close(fd);
        unlink(probe.c_str());
        return false;
    }

private:
    // Reads the present flags and changes just the one bit, so the folder's other attributes
    // survive. Gives false if the folder cannot be opened or the file system refuses either
    // request.
    bool SetImmutable(bool on) const {
        int fd = open(_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    fs::path _folder;
    bool _immutable = false;
};

TEST(PlayerStorageTest, UnwritableFolderPlaysOnFromTheSavedProgressAndLeavesTheFileAsItWas) {
    engine::test::TempFolder folder;
    {
        // The inner scope closes the store before the file is read. Closing the last connection
        // moves the WAL's commits into the main file, so the bytes taken next hold all three
        // values.
        auto saved = engine::SqliteSettingsStore::Open(folder.Path());
        saved->SetInt("__FISHLEVELSAVEKEY__", 7);
        saved->SetInt("__SCORESAVEKEY__", 300);
        saved->SetString("name", "Crab");
    }
    const fs::path file = folder.Path() / engine::SqliteSettingsStore::FileName;
    const std::string before = ReadFile(file);
    {
        // The guard lives only in this block, so the folder is writable again for the checks after
        // it.
        UnwritableFolder readOnly(folder.Path());
        if (!readOnly.Holds()) GTEST_SKIP() << "cannot make a folder unwritable here";
        PlayerStorage storage = PlayerStorage::Open(folder.Path());
        EXPECT_FALSE(storage.dataFolder);
        EXPECT_NE(storage.problem.find("cannot use the data folder"), std::string::npos) << storage.problem;
        EXPECT_NE(storage.problem.find("continuing from the saved progress"), std::string::npos)
            << storage.problem;
        EXPECT_EQ(storage.store->GetInt("__FISHLEVELSAVEKEY__"), 7);
        EXPECT_EQ(storage.store->GetInt("__SCORESAVEKEY__"), 300);
        EXPECT_EQ(storage.store->GetString("name"), "Crab");
        // The store handed out still accepts writes, though the folder does not. The new 8 must
        // stay out of the file, which is checked once the block has ended.
        storage.store->SetInt("__FISHLEVELSAVEKEY__", 8);
    }
    EXPECT_EQ(ReadFile(file), before);
    // An ordinary open on the writable folder still finds 7, not the 8 set during the read-only
    // run.
    EXPECT_EQ(engine::SqliteSettingsStore::Open(folder.Path())->GetInt("__FISHLEVELSAVEKEY__"), 7);
}

// A game killed with the store open leaves its last commits in the WAL, not yet in the main file.
TEST(PlayerStorageTest, UnwritableFolderReadsTheCommitsAKillLeftInTheWal) {
    engine::test::TempFolder folder;
    // The temporary store closes at the end of this statement, so 3 reaches the main file and no
    // open SQLite connection is carried across the fork.
    engine::SqliteSettingsStore::Open(folder.Path())->SetInt("__FISHLEVELSAVEKEY__", 3);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends with no destructor run, as a kill would, so the WAL stays beside the file.
        engine::SqliteSettingsStore::Open(folder.Path()).release()->SetInt("__FISHLEVELSAVEKEY__", 9);
        // Leaves without exit handlers or a flush of inherited stream buffers, and keeps the child
        // from running the rest of the test as a second copy.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Without this file the case would prove nothing, since the 9 would already have been moved
    // into the main file.
    ASSERT_TRUE(fs::exists(folder.Path() / "settings.db-wal"));

    UnwritableFolder readOnly(folder.Path());
    if (!readOnly.Holds()) GTEST_SKIP() << "cannot make a folder unwritable here";
    PlayerStorage storage = PlayerStorage::Open(folder.Path());
    EXPECT_NE(storage.problem.find("continuing from the saved progress"), std::string::npos)
        << storage.problem;
    // The main file alone would give 3; 9 comes out only if the WAL beside it is read too.
    EXPECT_EQ(storage.store->GetInt("__FISHLEVELSAVEKEY__"), 9);
}

// Both cases must end with an empty store and a message that does not claim to continue from a
// save. The damaged file must also keep its bytes.
TEST(PlayerStorageTest, UnwritableFolderWithAnUnreadableOrNoSaveStartsEmpty) {
    struct Case {
        const char* name;
        const char* fileBytes;  // null: no store file
        const char* said;
    };
    for (const Case c : {Case{"no save", nullptr, "cannot use the data folder"},
                         Case{"damaged save", "definitely not an SQLite file, and long enough to be read",
                              "the saved progress cannot be read either"}}) {
        SCOPED_TRACE(c.name);
        engine::test::TempFolder folder;
        const fs::path file = folder.Path() / engine::SqliteSettingsStore::FileName;
        // The temporary stream is flushed and closed at the end of the statement, before the
        // folder is locked.
        if (c.fileBytes) std::ofstream(file, std::ios::binary) << c.fileBytes;
        UnwritableFolder readOnly(folder.Path());
        if (!readOnly.Holds()) GTEST_SKIP() << "cannot make a folder unwritable here";
        PlayerStorage storage = PlayerStorage::Open(folder.Path());
        EXPECT_NE(storage.problem.find(c.said), std::string::npos) << storage.problem;
        EXPECT_EQ(storage.problem.find("continuing from"), std::string::npos) << storage.problem;
        EXPECT_FALSE(storage.store->HasKey("__FISHLEVELSAVEKEY__"));
        if (c.fileBytes) {
            EXPECT_EQ(ReadFile(file), c.fileBytes);
        }
    }
}

}  // namespace
}  // namespace tidepool::app

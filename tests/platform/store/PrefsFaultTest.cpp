// The store under faults: writes that fail are kept and retried, and a store that cannot be used
// leaves play going on in memory. Disk faults come through the SQLite layer's fault seam; locks
// and unusable files are real where that is cheap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "StoreTestSupport.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SqlitePrefsFile.h"

using namespace Engine;
using namespace StoreTest;
using Fault = SqlitePrefsFile::Fault;

namespace {

size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

class PrefsFaultTest : public ::testing::Test {
public:
    // Files opened from here on go through the seam.
    void SetUp() override { SqlitePrefsFile::InjectFault(Fault::None); }
    void TearDown() override {
        SqlitePrefsFile::InjectFault(Fault::None);
        other.reset();
    }
    fs::path File() const { return dir.path / "prefs.sqlite"; }
    void OpenStore(PrefsStore& store) {
        auto result = store.Open(dir.path);
        ASSERT_TRUE(result) << result.error;
    }
    // What another program sees in the file.
    std::vector<std::vector<std::string>> Rows() {
        return RawDb(File()).Query("SELECT key, value FROM prefs ORDER BY key");
    }
    TempDir dir;
    std::unique_ptr<RawDb> other;  // another program, holding the write lock while it lives
};

struct CommitFault {
    const char* name;
    std::function<void(PrefsFaultTest&)> start;
    std::function<void(PrefsFaultTest&)> stop;
    const char* message;  // part of the one error line
    friend void PrintTo(const CommitFault& c, std::ostream* os) { *os << c.name; }
};

class CommitFaults : public PrefsFaultTest, public ::testing::WithParamInterface<CommitFault> {
public:
    static void Inject(Fault f) { SqlitePrefsFile::InjectFault(f); }
    void HoldLock() {
        other = std::make_unique<RawDb>(File());
        other->Exec("BEGIN IMMEDIATE");
    }
    void ReleaseLock() {
        other->Exec("ROLLBACK");
        other.reset();
    }
};

const std::vector<std::vector<std::string>> kAllFrames = {
    {"a", "1"},  {"frame", "9"}, {"k0", "0"}, {"k1", "1"}, {"k2", "2"}, {"k3", "3"},
    {"k4", "4"}, {"k5", "5"},    {"k6", "6"}, {"k7", "7"}, {"k8", "8"}, {"k9", "9"}};

// Ten frames commit while writing fails; the player is told once, and the first frame after the
// fault clears writes all of them, though it changes nothing itself.
TEST_P(CommitFaults, AreToldOnceAndRetriedOnLaterFramesUntilTheyPass) {
    LogCapture log;
    PrefsStore store;
    OpenStore(store);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());

    GetParam().start(*this);
    for (int frame = 0; frame < 10; ++frame) {
        store.SetInt("frame", frame);
        store.SetInt("k" + std::to_string(frame), frame);
        store.Commit();
    }
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"a", "1"}}));
    GetParam().stop(*this);

    store.Commit();  // a frame with no changes of its own
    for (int wait = 0; wait < 500 && Rows().size() < kAllFrames.size(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Rows(), kAllFrames);
    EXPECT_TRUE(store.Flush());

    auto lines = log.Lines();
    EXPECT_EQ(CountLines(lines, GetParam().message), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(CountLines(lines, "stay queued"), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(CountLines(lines, "works again"), 1u) << ::testing::PrintToString(lines);
}

// The fault clears only as the game quits: closing writes everything.
TEST_P(CommitFaults, AreRetriedAtQuit) {
    {
        PrefsStore store;
        OpenStore(store);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        GetParam().start(*this);
        for (int frame = 0; frame < 10; ++frame) {
            store.SetInt("frame", frame);
            store.SetInt("k" + std::to_string(frame), frame);
            store.Commit();
        }
        EXPECT_FALSE(store.Flush());
        GetParam().stop(*this);
    }
    EXPECT_EQ(Rows(), kAllFrames);
}

// A fault that outlasts the game: the loss is reported once, and the file keeps what it had.
TEST_P(CommitFaults, ThatOutlastTheGameAreReportedOnceAndLeaveTheFileWhole) {
    LogCapture log;
    {
        PrefsStore store;
        OpenStore(store);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        GetParam().start(*this);
        for (int frame = 0; frame < 10; ++frame) {
            store.SetInt("k" + std::to_string(frame), frame);
            store.Commit();
        }
    }
    GetParam().stop(*this);
    auto lines = log.Lines();
    EXPECT_EQ(CountLines(lines, "10 changes could not be written to " + File().string() + " and are lost"),
              1u)
        << ::testing::PrintToString(lines);
    RawDb raw(File());
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs"), (std::vector<std::vector<std::string>>{{"a", "1"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Store, CommitFaults,
    ::testing::Values(
        CommitFault{"DiskFull", [](auto&) { CommitFaults::Inject(Fault::DiskFull); },
                    [](auto&) { CommitFaults::Inject(Fault::None); }, "database or disk is full"},
        CommitFault{"IoError", [](auto&) { CommitFaults::Inject(Fault::IoError); },
                    [](auto&) { CommitFaults::Inject(Fault::None); }, "disk I/O error"},
        CommitFault{"LockedThroughTheSeam", [](auto&) { CommitFaults::Inject(Fault::Locked); },
                    [](auto&) { CommitFaults::Inject(Fault::None); }, "database is locked"},
        CommitFault{"LockedByAnotherProgram", [](auto& t) { static_cast<CommitFaults&>(t).HoldLock(); },
                    [](auto& t) { static_cast<CommitFaults&>(t).ReleaseLock(); }, "database is locked"}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk with no free space left: the store makes room inside its own write-ahead log (which a
// retry would otherwise only grow), so frames keep reaching the file while the disk stays full.
TEST_F(PrefsFaultTest, ANearlyFullDiskTakesFramesIntoTheLogsOwnSpace) {
    auto fill = [](PrefsStore& store, char c) {
        for (int i = 0; i < 50; ++i) store.SetString("fill" + std::to_string(i), std::string(200, c));
    };
    {
        PrefsStore store;
        OpenStore(store);
        fill(store, 'x');
    }  // closing folds the log into the file, which now owns the pages the rows need
    PrefsStore store;
    OpenStore(store);
    fill(store, 'y');
    ASSERT_TRUE(store.Flush());  // the log grows to hold those pages once more
    SqlitePrefsFile::InjectFault(Fault::NoRoomToGrow);
    for (int frame = 0; frame < 20; ++frame) {
        store.SetInt("frame", frame);
        store.Flush();
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(RawDb(File()).One("SELECT value FROM prefs WHERE key = 'frame'"), "19");
}

struct UnusableStore {
    const char* name;
    std::function<void(PrefsFaultTest&)> make;
    const char* reason;  // part of the error
    bool needsNonRoot = false;
    friend void PrintTo(const UnusableStore& c, std::ostream* os) { *os << c.name; }
};

class UnusableStores : public PrefsFaultTest, public ::testing::WithParamInterface<UnusableStore> {};

// Play goes on in memory; the file is left exactly where and as it was, and nothing is moved aside.
TEST_P(UnusableStores, LetPlayGoOnWithoutSavingAndAreLeftAlone) {
    if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root reads and writes any file";
    GetParam().make(*this);
    std::error_code ec;
    const auto typeBefore = fs::symlink_status(File(), ec).type();
    const std::string bytesBefore = fs::is_regular_file(File(), ec) ? ReadBytes(File()) : "";
    LogCapture log;
    {
        PrefsStore store;
        auto result = store.Open(dir.path);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(File().string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find("no transaction is active"), std::string::npos) << result.error;
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("coin", 3);
        EXPECT_EQ(store.GetInt("coin"), 3);
        EXPECT_TRUE(store.Commit());
    }
    SqlitePrefsFile::InjectFault(Fault::None);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    EXPECT_EQ(fs::symlink_status(File(), ec).type(), typeBefore);
    if (fs::is_regular_file(File(), ec)) {
        EXPECT_EQ(ReadBytes(File()), bytesBefore);
    }
}

void MakeStore(const fs::path& folder) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(folder));
    store.SetInt("coin", 70);
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnusableStores,
    ::testing::Values(
        UnusableStore{"LinkedToDevNull", [](auto& t) { fs::create_symlink("/dev/null", t.File()); },
                      "a character device"},
        UnusableStore{"AFolderInItsPlace", [](auto& t) { fs::create_directory(t.File()); }, "a folder"},
        UnusableStore{"ReadOnlyThroughTheSeam",
                      [](auto& t) {
                          MakeStore(t.dir.path);
                          SqlitePrefsFile::InjectFault(Fault::ReadOnly);
                      },
                      "read-only"},
        UnusableStore{"ReadOnlyFile",
                      [](auto& t) {
                          MakeStore(t.dir.path);
                          fs::permissions(t.File(), fs::perms::owner_read);
                      },
                      "read-only", true},
        UnusableStore{"Unreadable",
                      [](auto& t) {
                          MakeStore(t.dir.path);
                          fs::permissions(t.File(), fs::perms::none);
                      },
                      "unable to open", true},
        UnusableStore{"LockedByAnotherProgram",
                      [](auto& t) {
                          MakeStore(t.dir.path);
                          t.other = std::make_unique<RawDb>(t.File());
                          t.other->Exec("PRAGMA locking_mode=EXCLUSIVE");
                          t.other->Exec("BEGIN EXCLUSIVE");
                          t.other->Exec("COMMIT");
                      },
                      "another program is using it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

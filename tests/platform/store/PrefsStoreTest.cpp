// The store's values, kinds, commits and file layout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <limits>

#include "StoreTestSupport.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"

using namespace Engine;
using namespace StoreTest;

namespace {

// Checks PrefsStore from both sides: through its own getters and through a separate raw SQLite
// connection to the same file. Values are set in memory, queued as pending, handed over by Commit
// and waited for by Flush; closing or destroying a store also writes what is left. The tests
// follow that path through reopening, kind changes, a killed process, a locked file and deletion.
// The last test covers PlayerPrefs, the static front that forwards to whichever store is set.
class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.path / "prefs.sqlite"; }
    // The ASSERT macros need a void function, so the store is passed in. A failure returns from
    // here only, and the calling test carries on.
    void OpenStore(PrefsStore& store) {
        auto result = store.Open(dir.path);
        ASSERT_TRUE(result) << result.error;
        ASSERT_TRUE(result.movedAside.empty()) << result.movedAside;
    }
    TempDir dir;
};

struct ValueCase {
    const char* key;
    // The alternative held here decides which setter and getter are used; storedKind and
    // storedType are what the raw connection must then find.
    PrefsValue value;
    const char* storedKind;
    const char* storedType;  // SQLite's typeof(value)
};

// Keys must stay unique, since the tests compare the number of entries with the number of rows in
// the file. The floats include a subnormal (1e-38), negative zero and infinity, which must come
// back bit for bit after being stored as SQLite's 64-bit reals.
const ValueCase kValues[] = {
    {"zero", int32_t{0}, "int", "integer"},
    {"negative", int32_t{-42}, "int", "integer"},
    {"intMin", int32_t{INT32_MIN}, "int", "integer"},
    {"intMax", int32_t{INT32_MAX}, "int", "integer"},
    {"half", -2.5f, "float", "real"},
    {"tenth", 0.1f, "float", "real"},
    {"tiny", 1e-38f, "float", "real"},
    {"negativeZero", -0.0f, "float", "real"},
    {"huge", std::numeric_limits<float>::max(), "float", "real"},
    {"infinity", std::numeric_limits<float>::infinity(), "float", "real"},
    {"empty", std::string(), "string", "text"},
    {"quotes", std::string(R"({"value":"a \"b\" 'c'"})"), "string", "text"},
    {"unicode", std::string("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\x92"), "string", "text"},
    {"embeddedNul", std::string("a\0b", 3), "string", "text"},
    {"long", std::string(10000, 'x'), "string", "text"},
    {"", int32_t{7}, "int", "integer"},
    {"key with 'quotes' and \xC3\xA9", int32_t{8}, "int", "integer"},
};

void Set(PrefsStore& store, const ValueCase& c) {
    // A variant holds one alternative, so just one of these three tests succeeds.
    if (auto* i = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
}

// Compares floats bit for bit so that -0 and 0 differ.
void ExpectReads(const PrefsStore& store, const ValueCase& c) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(store.HasKey(c.key));
    if (auto* i = std::get_if<int32_t>(&c.value)) {
        // The fallback occurs nowhere in the table, so a read that wrongly falls back cannot pass
        // by chance. The other two kinds do the same.
        EXPECT_EQ(store.GetInt(c.key, 12345), *i);
    }
    if (auto* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key, 12345.0f)), std::bit_cast<uint32_t>(*f));
    }
    if (auto* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.GetString(c.key, "default"), *s);
    }
}

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopenAndAreStoredAsDocumented) {
    std::vector<PrefsEntry> before;
    {
        PrefsStore store;
        OpenStore(store);
        for (const auto& c : kValues) Set(store, c);
        // A second loop, so that each value is read after all the writes and a key that disturbed
        // another would show.
        for (const auto& c : kValues) ExpectReads(store, c);
        // Nothing is committed in this block; the values reach the file when the store is
        // destroyed at its end.
        before = store.Snapshot();
    }
    PrefsStore store;
    OpenStore(store);
    for (const auto& c : kValues) ExpectReads(store, c);
    EXPECT_EQ(store.Snapshot(), before);
    ASSERT_EQ(before.size(), std::size(kValues));
    // Snapshot is ordered by key, which makes two snapshots comparable with ==. The empty key
    // comes first.
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end(),
                               [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; }));

    RawDb raw(File());
    for (const auto& c : kValues) {
        SCOPED_TRACE(c.key);
        // The key is bound rather than pasted into the SQL, because one of the keys contains
        // quotes.
        auto rows = raw.Query("SELECT kind, typeof(value) FROM prefs WHERE key = ?1", {c.key});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.storedKind);
        EXPECT_EQ(rows[0][1], c.storedType);
    }
    // length() on text stops at the first NUL and would give 1 for "a\0b"; as a blob all 3 bytes
    // count.
    EXPECT_EQ(raw.One("SELECT length(CAST(value AS BLOB)) FROM prefs WHERE key = 'embeddedNul'"), "3");
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), std::to_string(std::size(kValues)));
    // SQLite keeps the CREATE statement as it was written, so even a change of spacing in the
    // store's schema fails here.
    EXPECT_EQ(raw.One("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
    EXPECT_EQ(raw.One("PRAGMA application_id"), std::to_string(0x4149534C));
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsStoreTest, ReadingWithADefaultWritesNothing) {
    {
        PrefsStore store;
        OpenStore(store);
        EXPECT_EQ(store.GetInt("coin", 5), 5);
        EXPECT_EQ(store.GetFloat("volume", 0.75f), 0.75f);
        EXPECT_EQ(store.GetString("name", "guest"), "guest");
        EXPECT_FALSE(store.HasKey("coin"));
        // A default handed back by a getter must not be queued, or it would end up in the file as
        // if the player had set it.
        EXPECT_EQ(store.PendingCount(), 0u);
        EXPECT_TRUE(store.Commit());
    }
    EXPECT_EQ(RawDb(File()).One("SELECT count(*) FROM prefs"), "0");
    PrefsStore store;
    OpenStore(store);
    EXPECT_FALSE(store.HasKey("coin"));
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PrefsStoreTest, AKeyReadAsAnotherKindGivesTheDefault) {
    PrefsStore store = PrefsStore::OpenInMemory();
    store.SetInt("i", 3);
    store.SetFloat("f", 1.5f);
    // Looks like a number on purpose: GetInt must still give its default, not a parsed 5.
    store.SetString("s", "5");
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("i"));
}

TEST_F(PrefsStoreTest, AWriteOfAnotherKindReplacesKindAndValueInTheFile) {
    {
        PrefsStore store;
        OpenStore(store);
        store.SetInt("k", 3);
        store.Commit();
        store.SetString("k", "three");
        store.Commit();
        // Left to the destructor to write. The table must then hold one row, with kind and value
        // both taken from this last write.
        store.SetFloat("k", 3.25f);
    }
    auto rows = RawDb(File()).Query("SELECT kind, value FROM prefs");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"float", "3.25"}));
    PrefsStore store;
    OpenStore(store);
    EXPECT_EQ(store.GetFloat("k"), 3.25f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
}

TEST_F(PrefsStoreTest, NaNIsRefusedAndDoesNotBlockTheCommit) {
    PrefsStore store;
    OpenStore(store);
    store.SetFloat("speed", 2.0f);
    // SQLite stores NaN as NULL, which the NOT NULL value column rejects, so a queued NaN would
    // make the whole write fail. The setter drops it: "speed" keeps 2.0 and "fresh" never comes
    // into being.
    store.SetFloat("speed", std::nanf(""));
    store.SetFloat("fresh", std::nanf(""));
    EXPECT_EQ(store.GetFloat("speed"), 2.0f);
    EXPECT_FALSE(store.HasKey("fresh"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(RawDb(File()).One("SELECT value FROM prefs WHERE key = 'speed'"), "2.0");
}

TEST_F(PrefsStoreTest, OnlyChangedKeysAreQueued) {
    PrefsStore store;
    OpenStore(store);
    store.SetInt("a", 1);
    store.SetInt("a", 2);
    store.SetString("s", "x");
    // Counted by key, not by call: "a" was set twice, so "a" and "s" make 2.
    EXPECT_EQ(store.PendingCount(), 2u);
    ASSERT_TRUE(store.Commit());
    // Setting the value a key already has queues nothing.
    store.SetInt("a", 2);
    store.SetString("s", "x");
    EXPECT_EQ(store.PendingCount(), 0u);
    store.SetFloat("z", 0.0f);
    ASSERT_TRUE(store.Commit());
    store.SetFloat("z", -0.0f);  // a different value, though it compares equal
    EXPECT_EQ(store.PendingCount(), 1u);
}

// A child process plays frames, committing each, and is killed. Frames up to its last Flush are
// all in the file; of the later ones, whole frames survive or none of their writes do.
TEST_F(PrefsStoreTest, AKilledProcessLeavesWholeCommittedFrames) {
    constexpr int kFlushedFrames = 50, kFrames = 400;
    // Forked before this test opens a store, because SQLite connections must not be carried across
    // a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store;
        // _exit ends the child without running destructors or gtest's own exit code. The codes 3,
        // 4 and 5 tell the failures apart.
        if (!store.Open(dir.path)) _exit(3);
        for (int frame = 0; frame < kFrames; ++frame) {
            store.SetInt("frame", frame);
            store.SetString("log" + std::to_string(frame),
                            std::string(200, static_cast<char>('a' + frame % 26)));
            store.SetFloat("progress", static_cast<float>(frame) * 0.5f);
            store.Commit();
            // Frame 49 is the last one known to be on file; how many later frames survive depends
            // on how far writing got before the kill.
            if (frame == kFlushedFrames - 1 && !store.Flush()) _exit(4);
        }
        // Changed in memory but never committed, so neither 100000 nor "uncommitted" may appear
        // after the kill.
        store.SetInt("frame", 100000);
        store.SetInt("uncommitted", 1);
        (void)raise(SIGKILL);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The message prints the raw wait status, so on Linux an exit code of 3 shows as 768.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;

    PrefsStore store;
    OpenStore(store);
    int last = store.GetInt("frame", -1);
    EXPECT_GE(last, kFlushedFrames - 1);
    EXPECT_LT(last, kFrames);
    // Both values come from the same frame: if last is 120, progress must be 60. Any other value
    // means a frame was written in part.
    EXPECT_EQ(store.GetFloat("progress", -1.0f), static_cast<float>(last) * 0.5f);
    EXPECT_FALSE(store.HasKey("uncommitted"));
    for (int frame = 0; frame < kFrames; ++frame) {
        // No gaps and no extras: with last at 120, log0 to log120 exist and log121 does not.
        ASSERT_EQ(store.HasKey("log" + std::to_string(frame)), frame <= last) << "frame " << frame;
    }
    EXPECT_EQ(RawDb(File()).One("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefsStoreTest, AFailedWriteKeepsItsChangesForTheNextAttempt) {
    PrefsStore store;
    OpenStore(store);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    {
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");  // holds the write lock
        store.SetInt("a", 2);
        store.SetString("b", "two");
        // The lock outlasts the store's wait, so the write fails and its changes have to go back
        // in the queue.
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Commit());   // still failing
        store.SetString("b", "three");  // merged with the failed changes
        store.SetInt("c", 3);
        EXPECT_FALSE(store.Flush());
        // Memory shows the newest values whether or not the file could be written.
        EXPECT_EQ(store.GetInt("a"), 2);
        other.Exec("ROLLBACK");
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Commit());
    auto rows = RawDb(File()).Query("SELECT key, value FROM prefs ORDER BY key");
    // "b" is "three": a newer change wins over the one that failed to be written earlier.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "2"}, {"b", "three"}, {"c", "3"}}));
}

// Commits pile up while the writer is held up; they reach the file as the last value of each key.
TEST_F(PrefsStoreTest, CommitsGatheredWhileTheWriterIsBusyKeepTheLastValues) {
    PrefsStore store;
    OpenStore(store);
    {
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");
        for (int frame = 0; frame < 1000; ++frame) {
            store.SetInt("frame", frame);
            store.SetInt("key" + std::to_string(frame % 7), frame);
            // The result is ignored, as a commit may report a failure while the lock is held.
            // Nothing may be lost all the same.
            store.Commit();
        }
        other.Exec("ROLLBACK");
    }
    // Afterwards "frame" is 999 and the seven other keys hold their last frames, such as key5 with
    // 999 (999 % 7 is 5) and key6 with 993.
    ASSERT_TRUE(store.Flush());
    std::vector<PrefsEntry> expected = store.Snapshot();
    EXPECT_EQ(store.GetInt("frame"), 999);
    store.Close();
    PrefsStore reopened;
    OpenStore(reopened);
    EXPECT_EQ(reopened.Snapshot(), expected);
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesMemoryAndFile) {
    PrefsStore store;
    OpenStore(store);
    store.SetInt("a", 1);
    store.Flush();
    store.SetInt("b", 2);
    store.Commit();  // handed over but perhaps not written yet: must not come back either
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    // No commit follows DeleteAll, so closing has to carry the deletion to the file.
    store.Close();
    EXPECT_EQ(RawDb(File()).One("SELECT count(*) FROM prefs"), "0");
}

TEST(PlayerPrefs, UsesAnInMemoryStoreUntilTheAppSetsOne) {
    // Null selects the in-memory store, so the test does not depend on what was set before it.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("PlayerPrefsTestKey", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTestKey"), 4);
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());

    TempDir dir;
    // Declared after dir, so the store is destroyed and its file closed before the folder is
    // removed.
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    PlayerPrefs::SetStore(&store);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerPrefsTestKey"));
    PlayerPrefs::SetString("name", "Mart");
    PlayerPrefs::SetFloat("volume", 0.5f);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawDb(dir.path / "prefs.sqlite").One("SELECT value FROM prefs WHERE key = 'name'"), "Mart");
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);

    // PlayerPrefs was given a pointer to a local store, so it must let go before the test returns.
    // The in-memory store kept its own value of 4 and never saw "name".
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTestKey"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

}  // namespace

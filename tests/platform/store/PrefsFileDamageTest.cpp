// Files the store cannot use: moved aside whole, never deleted, never overwritten.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "StoreTestSupport.h"
#include "platform/store/PrefsStore.h"

using namespace Engine;
using namespace StoreTest;

namespace {

// Feeds PrefsStore::Open files it cannot use as a store and checks what happens to them on disk.
// The fixture builds such files in a temporary folder through raw SQLite or plain byte writes; a
// table of cases then runs through one parameterised test that compares bytes before and after the
// move and looks for the log line. The remaining tests cover the neighbouring outcomes: numbering
// of moved files, an empty file, odd rows in a good store, a locked file and an unwritable folder.
// Stores are often closed by leaving a block, because that is what writes their values out.
class PrefsFileDamageTest : public ::testing::Test {
public:
    fs::path File() const { return dir.path / "prefs.sqlite"; }
    // The side suffix goes after the number, so Aside(1, "-wal") is prefs.sqlite.damaged-1-wal.
    // That is the name SQLite looks for beside prefs.sqlite.damaged-1, which keeps a moved log
    // attached to its database.
    fs::path Aside(int n, const char* side = "") const {
        return dir.path / ("prefs.sqlite.damaged-" + std::to_string(n) + side);
    }
    // A database left in WAL mode with its last writes still only in the -wal file.
    void MakeWalDb(const std::string& sql) {
        RawDb raw(File());
        raw.Exec("PRAGMA journal_mode=WAL");
        raw.Exec(sql);
        // Closing the last connection normally copies the log into the database and deletes it.
        // This must be set before raw is destroyed on return, or no -wal file would remain for the
        // test.
        sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // No commit is called here: the rows reach the file when the store is destroyed on return. A
    // failed ASSERT leaves only this helper, not the calling test.
    void MakeAislesStore(int rows) {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path));
        for (int i = 0; i < rows; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    }
    TempDir dir;
};

struct DamageCase {
    const char* name;
    // Receives the running test, so the files land in that test's own folder. The lambdas are not
    // members, so the fixture members they use have to be public.
    std::function<void(PrefsFileDamageTest&)> make;
    const char* reason;  // part of the log line
    // gtest finds this by argument lookup and prints the case name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFiles : public PrefsFileDamageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, AreMovedAsideWithTheirLogAndPlayStartsFresh) {
    GetParam().make(*this);
    ASSERT_TRUE(fs::exists(File()));
    // The bytes are read before Open, since afterwards this path holds the fresh store.
    const std::string original = ReadBytes(File());
    const bool hadWal = fs::exists(dir.path / "prefs.sqlite-wal");
    const std::string originalWal = hadWal ? ReadBytes(dir.path / "prefs.sqlite-wal") : "";

    LogCapture log;
    {
        PrefsStore store;
        auto result = store.Open(dir.path);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.movedAside, Aside(1));
        EXPECT_EQ(store.Size(), 0u);
        // Neither committed nor flushed: closing at the end of the block has to save it, as the
        // reopened store below must read 10.
        store.SetInt("coin", 10);
    }
    EXPECT_EQ(ReadBytes(Aside(1)), original);
    // Checks both directions: a log that existed moved too, and none appears where there was none.
    EXPECT_EQ(fs::exists(Aside(1, "-wal")), hadWal);
    if (hadWal) {
        EXPECT_EQ(ReadBytes(Aside(1, "-wal")), originalWal);
    }

    auto lines = log.Lines();
    auto named = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // The trailing space matters. The moved name starts with the original path, so without the
        // space a line naming only prefs.sqlite.damaged-1 would match as the original too.
        return line.find(File().string() + " ") != std::string::npos &&
               line.find(Aside(1).string()) != std::string::npos &&
               line.find(GetParam().reason) != std::string::npos;
    });
    EXPECT_EQ(named, 1) << ::testing::PrintToString(lines);

    // The replacement must be a valid store by the same rules, so a second open moves nothing.
    PrefsStore again;
    auto result = again.Open(dir.path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.movedAside.empty());
    EXPECT_EQ(again.GetInt("coin"), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFiles,
    ::testing::Values(
        DamageCase{"ShortGarbage", [](auto& t) { WriteBytes(t.File(), "not a database"); }, "not a database"},
        // SQLite itself would take a file this short for an empty database and write over it.
        DamageCase{"OneByte", [](auto& t) { WriteBytes(t.File(), "x"); },
                   "not a database: it is 1 byte without"},
        DamageCase{"HeaderCutShort", [](auto& t) { WriteBytes(t.File(), std::string("SQLite format 3")); },
                   "not a database: it is 15 bytes"},
        DamageCase{"PageOfGarbage", [](auto& t) { WriteBytes(t.File(), std::string(4096, '\x5a')); },
                   "not a database"},
        DamageCase{
            "ForeignTables",
            [](auto& t) { t.MakeWalDb("CREATE TABLE users(id INTEGER); INSERT INTO users VALUES(1)"); },
            "not an Aisles store (it holds users)"},
        DamageCase{
            "ForeignApplication",
            [](auto& t) {
                RawDb raw(t.File());
                // This is 0x12345678 in decimal, which the log shows in hex. The table below has
                // the store's own shape, so the id is the only thing to object to.
                raw.Exec("PRAGMA application_id=305419896");
                raw.Exec(
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
            },
            "application_id 0x12345678"},
        DamageCase{"PrefsWithoutKind",
                   [](auto& t) { RawDb(t.File()).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"); },
                   "wrong shape (key TEXT PRIMARY KEY, value (no type))"},
        DamageCase{"PrefsWithTypedValue",
                   [](auto& t) {
                       // Differs from the real table only in the type of value. An INTEGER column
                       // would change what is stored, for example turning the float 2.0 into the
                       // integer 2.
                       RawDb(t.File()).Exec(
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value "
                           "INTEGER NOT NULL)");
                   },
                   "wrong shape"},
        DamageCase{"CorruptPages",
                   [](auto& t) {
                       t.MakeAislesStore(200);
                       std::string bytes = ReadBytes(t.File());
                       // Guards the loop below, which writes to indexes up to 20479. The 200
                       // values of 300 characters come to 60000 bytes, well above that.
                       ASSERT_GT(bytes.size(), size_t{5} * 4096);
                       // With 4096-byte pages this spoils pages 2 to 5 and leaves page 1, with the
                       // file header and the schema, intact. The file therefore still opens as a
                       // database and the damage only shows in the page check.
                       for (size_t i = 4096 + 8; i < size_t{5} * 4096; i += 7) bytes[i] = '\xff';
                       WriteBytes(t.File(), bytes);
                   },
                   "quick_check: On tree page"},
        DamageCase{"EmptyFileBesideItsLog",
                   [](auto& t) {
                       t.MakeWalDb(
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT "
                           "NULL); INSERT INTO prefs VALUES('coin', 'int', 99)");
                       // An empty file alone counts as a fresh store, but here the log still holds
                       // the coin row, so starting afresh in place would lose it.
                       fs::resize_file(t.File(), 0);
                   },
                   "write-ahead log"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileDamageTest, AForeignFileKeepsItsLogReadableWhereItWasMoved) {
    MakeWalDb("CREATE TABLE users(id INTEGER); INSERT INTO users VALUES(1), (2)");
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    // Both rows were only in the log, so a count of 2 proves the log moved along under a name
    // SQLite accepts.
    EXPECT_EQ(RawDb(Aside(1)).One("SELECT count(*) FROM users"), "2");
}

TEST_F(PrefsFileDamageTest, ALaterDamagedFileNeverOverwritesAnEarlierOne) {
    WriteBytes(File(), "first damaged file");
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path));
    }
    // Replaces the fresh store that the first Open left behind. Number 1 now belongs to the first
    // file and 2 to the stray log, so this one has to become 3.
    WriteBytes(File(), "second damaged file");
    WriteBytes(Aside(2, "-wal"), "a stray log");  // the number is taken even by a side file alone
    PrefsStore store;
    auto result = store.Open(dir.path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.movedAside, Aside(3));
    EXPECT_EQ(ReadBytes(Aside(1)), "first damaged file");
    EXPECT_EQ(ReadBytes(Aside(2, "-wal")), "a stray log");
    EXPECT_EQ(ReadBytes(Aside(3)), "second damaged file");
}

TEST_F(PrefsFileDamageTest, AnEmptyFileIsAFreshStore) {
    WriteBytes(File(), "");
    PrefsStore store;
    auto result = store.Open(dir.path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.movedAside.empty());
    EXPECT_FALSE(fs::exists(Aside(1)));
    store.SetInt("coin", 1);
    store.Close();
    EXPECT_EQ(RawDb(File()).One("SELECT value FROM prefs WHERE key = 'coin'"), "1");
}

TEST_F(PrefsFileDamageTest, RowsTheGameCannotHaveWrittenAreSkippedButKept) {
    MakeAislesStore(0);
    // One good row and eight bad ones: an unknown kind, text or a fraction as int, 5000000000
    // beyond 32 bits, text as float, 1e300 beyond float range, a number as string, and a blob as
    // key. The value column has no type, so SQLite keeps each value as written.
    RawDb(File()).Exec(
        "INSERT INTO prefs VALUES ('good', 'int', 5), ('boolKind', 'bool', 1), ('textInt', 'int', 'seven'),"
        "('wideInt', 'int', 5000000000), ('realInt', 'int', 1.5), ('textFloat', 'float', 'x'),"
        "('wideFloat', 'float', 1e300), ('numberString', 'string', 5), (x'6b', 'int', 1)");
    LogCapture log;
    PrefsStore store;
    auto result = store.Open(dir.path);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.movedAside.empty());
    EXPECT_EQ(store.Snapshot(), (std::vector<PrefsEntry>{{"good", int32_t{5}}}));
    for (const char* key :
         {"boolKind", "textInt", "wideInt", "realInt", "textFloat", "wideFloat", "numberString"}) {
        auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(std::string("'") + key + "'") != std::string::npos;
        })) << key;
    }
    // Writing to a skipped key replaces its row. The key is the primary key, so the count below
    // stays 9 while the other unreadable rows remain untouched.
    store.SetInt("boolKind", 1);
    store.Close();
    RawDb raw(File());
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), "9");
    EXPECT_EQ(raw.One("SELECT kind FROM prefs WHERE key = 'boolKind'"), "int");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'textInt'"), "seven");
}

TEST_F(PrefsFileDamageTest, AFileInUseByAnotherProgramIsLeftAlone) {
    MakeAislesStore(3);
    const std::string before = ReadBytes(File());
    {
        RawDb other(File());
        other.Exec("PRAGMA locking_mode=EXCLUSIVE");
        other.Exec("BEGIN EXCLUSIVE");
        other.Exec("COMMIT");  // exclusive locking mode keeps the lock after the transaction
        PrefsStore store;
        auto result = store.Open(dir.path);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(File().string()), std::string::npos) << result.error;
        EXPECT_FALSE(store.IsPersistent());
    }
    // A lock says nothing about the contents, so the file must not be treated as damaged. Once the
    // other connection has closed, its three rows load normally.
    EXPECT_FALSE(fs::exists(Aside(1)));
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    EXPECT_EQ(store.Size(), 3u);
}

TEST_F(PrefsFileDamageTest, AFolderThatCannotBeWrittenIsAnErrorNamingIt) {
    // A regular file used as a parent folder makes creating "saves" fail for root as well.
    WriteBytes(dir.path / "plain-file", "x");
    struct Case {
        fs::path folder;
        bool needsNonRoot;
    } cases[] = {
        {dir.path / "plain-file" / "saves", false},
        {dir.path / "locked", true},
    };
    fs::create_directory(dir.path / "locked");
    // Readable and searchable but not writable. TempDir adds the owner's rights back before it
    // removes the folder.
    fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& c : cases) {
        if (c.needsNonRoot && geteuid() == 0) continue;  // root writes anywhere
        SCOPED_TRACE(c.folder);
        PrefsStore store;
        auto result = store.Open(c.folder);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.folder.string()), std::string::npos) << result.error;
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("coin", 3);  // play goes on in memory
        EXPECT_EQ(store.GetInt("coin"), 3);
        EXPECT_TRUE(store.Commit());
    }
}

}  // namespace

#include "platform/store/SqlitePrefsFile.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>

#include "platform/core/Log.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 100;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";

// Codes that say nothing about the file's contents (it is in use, the disk is full, memory ran out,
// permissions, it cannot be opened at all): the open fails and the file stays where it is.
bool IsTransient(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

enum class Verdict { Good, Damaged, Failed };

struct Problem {
    Verdict verdict = Verdict::Good;
    std::string reason;
};

Problem FromCode(sqlite3* db, int code, std::string_view what) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        message += " (another program is using it)";
    return {IsTransient(code) ? Verdict::Failed : Verdict::Damaged, fmt::format("{}: {}", what, message)};
}

// Finalizes a statement however the scope is left.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int prepareCode = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) { prepareCode = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The fault seam: a VFS that passes every call to the default one, except that while a fault is
// set the calls it names fail with the code SQLite would get from the operating system.
using Fault = SqlitePrefsFile::Fault;
std::atomic<Fault> gFault{Fault::None};
std::atomic<bool> gShimInstalled{false};
constexpr const char* kShimName = "aisles-faults";

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}
Fault Now() {
    return gFault.load(std::memory_order_relaxed);
}

int ShimClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int ShimRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (Now() == Fault::IoError) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int ShimWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    if (Now() == Fault::DiskFull) return SQLITE_FULL;
    if (Now() == Fault::NoRoomToGrow) {
        sqlite3_int64 size = 0;
        if (Real(f)->pMethods->xFileSize(Real(f), &size) != SQLITE_OK || offset + amount > size)
            return SQLITE_FULL;
    }
    if (Now() == Fault::IoError) return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Now() == Fault::IoError) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int ShimSync(sqlite3_file* f, int flags) {
    if (Now() == Fault::IoError) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int ShimLock(sqlite3_file* f, int level) {
    if (Now() == Fault::Locked && level > SQLITE_LOCK_SHARED) return SQLITE_BUSY;
    return Real(f)->pMethods->xLock(Real(f), level);
}
int ShimUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int ShimCheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int ShimFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int ShimSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int ShimDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // In WAL mode the write lock is an exclusive lock on the shared-memory index.
    if (Now() == Fault::Locked && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
        return SQLITE_BUSY;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int ShimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int ShimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

const sqlite3_io_methods kShimMethods = {
    3,
    ShimClose,
    ShimRead,
    ShimWrite,
    ShimTruncate,
    ShimSync,
    ShimFileSize,
    ShimLock,
    ShimUnlock,
    ShimCheckReservedLock,
    ShimFileControl,
    ShimSectorSize,
    ShimDeviceCharacteristics,
    ShimShmMap,
    ShimShmLock,
    ShimShmBarrier,
    ShimShmUnmap,
    ShimFetch,
    ShimUnfetch,
};

sqlite3_vfs* gDefaultVfs = nullptr;
sqlite3_vfs gShimVfs;

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    if (Now() == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = gDefaultVfs->xOpen(gDefaultVfs, name, shim->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    shim->base.pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
    return rc;
}

void InstallShim() {
    static std::once_flag once;
    std::call_once(once, [] {
        gDefaultVfs = sqlite3_vfs_find(nullptr);
        gShimVfs = *gDefaultVfs;  // the other calls go to the default VFS's own functions
        gShimVfs.zName = kShimName;
        gShimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gDefaultVfs->szOsFile;
        gShimVfs.xOpen = ShimOpen;
        gShimVfs.pNext = nullptr;
        sqlite3_vfs_register(&gShimVfs, 0);
        gShimInstalled = true;
    });
}

const char* VfsName() {
    return gShimInstalled.load() ? kShimName : nullptr;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// quick_check's report can run to many lines; the log gets the first problem and a count.
std::string FirstProblem(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (!line.empty() && line.rfind("***", 0) != 0) lines.push_back(line);
        start = end + 1;
    }
    if (lines.empty()) return report;
    return lines.size() == 1 ? lines[0]
                             : fmt::format("{} (and {} more problems)", lines[0], lines.size() - 1);
}

// Checks the file's contents without writing anything, so a file that turns out not to be ours is
// moved aside exactly as it was found.
Problem Inspect(sqlite3* db, bool& hasPrefs, int32_t& applicationId) {
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.prepareCode != SQLITE_OK) return FromCode(db, check.prepareCode, "reading the file");
        int rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return FromCode(db, rc, "quick_check");
        std::string report = ColumnText(check.stmt, 0);
        if (report != "ok") return {Verdict::Damaged, "quick_check: " + FirstProblem(report)};
    }
    if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::Failed, "the file is read-only"};
    {
        Statement id(db, "PRAGMA application_id");
        if (id.prepareCode != SQLITE_OK) return FromCode(db, id.prepareCode, "reading application_id");
        int rc = sqlite3_step(id.stmt);
        if (rc != SQLITE_ROW) return FromCode(db, rc, "reading application_id");
        applicationId = sqlite3_column_int(id.stmt, 0);
    }
    std::string others;
    hasPrefs = false;
    {
        Statement objects(db, "SELECT type, name FROM sqlite_master ORDER BY name");
        if (objects.prepareCode != SQLITE_OK) return FromCode(db, objects.prepareCode, "reading the schema");
        int rc;
        while ((rc = sqlite3_step(objects.stmt)) == SQLITE_ROW) {
            std::string type = ColumnText(objects.stmt, 0), name = ColumnText(objects.stmt, 1);
            if (type == "table" && name == "prefs") {
                hasPrefs = true;
            } else if (name.rfind("sqlite_", 0) != 0) {
                others += others.empty() ? name : ", " + name;
            }
        }
        if (rc != SQLITE_DONE) return FromCode(db, rc, "reading the schema");
    }
    if (applicationId != 0 && applicationId != SqlitePrefsFile::kApplicationId) {
        return {Verdict::Damaged, fmt::format("not an Aisles store (application_id {:#x})",
                                              static_cast<uint32_t>(applicationId))};
    }
    // A file without our mark is taken only when it holds nothing but a prefs table; one marked as
    // ours may hold more (a later version may add tables).
    if (applicationId == 0 && !others.empty()) {
        return {Verdict::Damaged, fmt::format("not an Aisles store (it holds {})", others)};
    }
    if (!hasPrefs) return {};

    struct Column {
        const char* name;
        const char* type;
        bool primaryKey;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", true}, {"kind", "TEXT", false}, {"value", "", false}};
    Statement info(db, "PRAGMA table_info(prefs)");
    if (info.prepareCode != SQLITE_OK) return FromCode(db, info.prepareCode, "reading the prefs table");
    std::string shape;
    bool matches = true;
    size_t count = 0;
    int rc;
    while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
        std::string name = ColumnText(info.stmt, 1), type = ColumnText(info.stmt, 2);
        bool notNull = sqlite3_column_int(info.stmt, 3) != 0;
        bool primaryKey = sqlite3_column_int(info.stmt, 5) != 0;
        shape +=
            fmt::format("{}{} {}{}{}", shape.empty() ? "" : ", ", name, type.empty() ? "(no type)" : type,
                        primaryKey ? " PRIMARY KEY" : "", notNull ? " NOT NULL" : "");
        if (count >= std::size(kExpected)) {
            matches = false;
        } else {
            const Column& want = kExpected[count];
            matches = matches && name == want.name && EqualsNoCase(type, want.type) && notNull &&
                      primaryKey == want.primaryKey;
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "reading the prefs table");
    if (!matches || count != std::size(kExpected)) {
        return {Verdict::Damaged, fmt::format("the prefs table has the wrong shape ({})", shape)};
    }
    return {};
}

// Reads one row; false (with a reason) for a row the game could not have written.
bool ReadRow(sqlite3_stmt* stmt, PrefsEntry& entry, std::string& reason) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
        reason = "its key is not text";
        return false;
    }
    entry.key = ColumnText(stmt, 0);
    std::string kind = ColumnText(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    if (kind == "int") {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (type != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max()) {
            reason = "its int value is not a 32-bit integer";
            return false;
        }
        entry.value = static_cast<int32_t>(v);
    } else if (kind == "float") {
        double v = sqlite3_column_double(stmt, 2);
        if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || std::isnan(v) ||
            (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())) {
            reason = "its float value is not a number in float range";
            return false;
        }
        entry.value = static_cast<float>(v);
    } else if (kind == "string") {
        if (type != SQLITE_TEXT) {
            reason = "its string value is not text";
            return false;
        }
        entry.value = ColumnText(stmt, 2);
    } else {
        reason = fmt::format("its kind '{}' is none of int, float, string", kind);
        return false;
    }
    return true;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames the file and its side files to <file>.damaged-N, N the first number none of them uses yet.
bool MoveAside(const fs::path& file, fs::path& target, std::string& error) {
    for (int n = 1;; ++n) {
        target = WithSuffix(file, fmt::format(".damaged-{}", n));
        bool taken = Exists(target);
        for (auto side : kSideFiles) taken = taken || Exists(WithSuffix(target, side));
        if (!taken) break;
    }
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            error =
                fmt::format("cannot move {} aside to {}: {}", file.string(), target.string(), ec.message());
            return false;
        }
    }
    // The log must go with its file: SQLite would otherwise replay it into the fresh store (or delete it).
    for (auto side : kSideFiles) {
        fs::path from = WithSuffix(file, side);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, side), ec);
        if (ec) {
            error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
            return false;
        }
    }
    return true;
}

struct Attempt {
    Problem problem;
    sqlite3* db = nullptr;
    std::vector<PrefsEntry> entries;
};

void CloseDb(sqlite3*& db) {
    // A statement of the caller's may still be open (a failed step inside its scope); plain close
    // would then refuse and leak the connection, close_v2 closes it once that statement is done.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// What the file is before SQLite sees it: SQLite would take a short file of any bytes, or one that
// cannot be a database at all (a device, a folder), as an empty database and write over it.
Problem LookAtFile(const fs::path& file) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (status.type() != fs::file_type::regular) {
        const char* what = status.type() == fs::file_type::directory   ? "a folder"
                           : status.type() == fs::file_type::character ? "a character device"
                           : status.type() == fs::file_type::block     ? "a block device"
                           : status.type() == fs::file_type::fifo      ? "a pipe"
                           : status.type() == fs::file_type::socket    ? "a socket"
                                                                       : "not a regular file";
        return {Verdict::Failed, fmt::format("it is {}, not a regular file", what)};
    }
    uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // unreadable: SQLite's open names the reason
    std::string head(kSqliteHeader.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (static_cast<size_t>(in.gcount()) < head.size() || head != kSqliteHeader) {
        return {Verdict::Damaged, fmt::format("not a database: it is {} byte{} without an SQLite header",
                                              size, size == 1 ? "" : "s")};
    }
    return {};
}

Attempt OpenAndRead(const fs::path& file) {
    Attempt a;
    a.problem = LookAtFile(file);
    if (a.problem.verdict != Verdict::Good) return a;
    std::error_code ec;
    // An empty store beside a non-empty log: SQLite would delete the log, so it counts as damaged.
    if ((!Exists(file) || fs::file_size(file, ec) == 0) && fs::file_size(WithSuffix(file, "-wal"), ec) > 0 &&
        !ec) {
        a.problem = {Verdict::Damaged, "an empty store file beside a non-empty write-ahead log"};
        return a;
    }
    bool existed = Exists(file);
    bool hadWal = Exists(WithSuffix(file, "-wal")), hadShm = Exists(WithSuffix(file, "-shm"));
    int rc = sqlite3_open_v2(file.c_str(), &a.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, VfsName());
    if (rc != SQLITE_OK) {
        a.problem = FromCode(a.db, rc, "opening the file");
        if (!existed) a.problem.verdict = Verdict::Failed;
        CloseDb(a.db);
        return a;
    }
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing it must not fold its log into it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool hasPrefs = false;
    int32_t applicationId = 0;
    a.problem = Inspect(a.db, hasPrefs, applicationId);
    if (a.problem.verdict != Verdict::Good) {
        CloseDb(a.db);
        // Reading a WAL-mode file creates an empty log and index; those are ours to take back.
        if (!hadWal && fs::file_size(WithSuffix(file, "-wal"), ec) == 0)
            fs::remove(WithSuffix(file, "-wal"), ec);
        if (!hadShm) fs::remove(WithSuffix(file, "-shm"), ec);
        return a;
    }
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    auto fail = [&](int code, std::string_view what) {
        a.problem = FromCode(a.db, code, what);
        CloseDb(a.db);
        return a;
    };
    {
        Statement wal(a.db, "PRAGMA journal_mode=WAL");
        rc = wal.prepareCode == SQLITE_OK ? sqlite3_step(wal.stmt) : wal.prepareCode;
        if (rc != SQLITE_ROW) return fail(rc, "switching to WAL mode");
        if (ColumnText(wal.stmt, 0) != "wal") {
            Log::Warn("Store file {} stays in {} journal mode", file.string(), ColumnText(wal.stmt, 0));
        }
    }
    rc = sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "setting synchronous mode");
    if (!hasPrefs || applicationId != SqlitePrefsFile::kApplicationId) {
        std::string setup = fmt::format("BEGIN IMMEDIATE; PRAGMA application_id={}; {}; COMMIT",
                                        SqlitePrefsFile::kApplicationId, kCreateTable);
        rc = sqlite3_exec(a.db, setup.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The reason is read before the rollback, whose own message would replace it.
            a.problem = FromCode(a.db, rc, "creating the prefs table");
            if (!sqlite3_get_autocommit(a.db)) sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            CloseDb(a.db);
            return a;
        }
    }

    Statement rows(a.db, "SELECT key, kind, value FROM prefs ORDER BY key");
    if (rows.prepareCode != SQLITE_OK) return fail(rows.prepareCode, "reading the prefs table");
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        PrefsEntry entry;
        std::string reason;
        if (ReadRow(rows.stmt, entry, reason)) {
            a.entries.push_back(std::move(entry));
        } else {
            // Left in the file untouched; a later write of the same key replaces it.
            Log::Warn("Store file {}: skipping the row for key '{}': {}", file.string(),
                      ColumnText(rows.stmt, 0), reason);
        }
    }
    if (rc != SQLITE_DONE) return fail(rc, "reading the prefs table");
    return a;
}

}  // namespace

SqlitePrefsFile::OpenResult SqlitePrefsFile::Open(const fs::path& dir) {
    OpenResult result;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        result.error = fmt::format("cannot create the save folder {}: {}", dir.string(),
                                   ec ? ec.message() : "it is not a folder");
        return result;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        result.error = fmt::format("the save folder {} is not writable", dir.string());
        return result;
    }
    fs::path file = dir / kFileName;
    Attempt attempt = OpenAndRead(file);
    if (attempt.problem.verdict == Verdict::Damaged) {
        fs::path target;
        std::string error;
        if (!MoveAside(file, target, error)) {
            result.error = fmt::format("store file {} is unusable ({}) and {}", file.string(),
                                       attempt.problem.reason, error);
            return result;
        }
        Log::Error("Store file {} is unusable ({}); moved it aside to {} and starting from a fresh store",
                   file.string(), attempt.problem.reason, target.string());
        result.movedAside = target;
        attempt = OpenAndRead(file);
    }
    if (attempt.problem.verdict != Verdict::Good) {
        result.error = fmt::format("cannot open store file {}: {}", file.string(), attempt.problem.reason);
        return result;
    }

    std::unique_ptr<SqlitePrefsFile> self(new SqlitePrefsFile());
    self->path = file;
    self->db = attempt.db;
    const char* sql[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK",
                         ("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value")};
    sqlite3_stmt** slots[] = {&self->begin, &self->commit, &self->rollback, &self->upsert};
    for (size_t i = 0; i < std::size(sql); ++i) {
        int rc = sqlite3_prepare_v3(self->db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, slots[i], nullptr);
        if (rc != SQLITE_OK) {
            result.error =
                fmt::format("cannot open store file {}: {}", file.string(), sqlite3_errmsg(self->db));
            return result;
        }
    }
    result.file = std::move(self);
    result.entries = std::move(attempt.entries);
    return result;
}

SqlitePrefsFile::~SqlitePrefsFile() {
    for (sqlite3_stmt* s : {begin, commit, rollback, upsert}) sqlite3_finalize(s);
    if (db) sqlite3_close(db);
}

bool SqlitePrefsFile::Step(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError = fmt::format("{} {}: {}", what, path.string(), sqlite3_errmsg(db));
    sqlite3_reset(statement);
    return ok;
}

bool SqlitePrefsFile::Begin() {
    return Step(begin, "starting a transaction on");
}

bool SqlitePrefsFile::Write(std::string_view key, const PrefsValue& value) {
    // The texts outlive the step, so SQLite need not copy them.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string_view kind = KindName(KindOf(value));
    sqlite3_bind_text(upsert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(upsert, "writing to");
}

bool SqlitePrefsFile::End() {
    if (Step(commit, "committing to")) return true;
    Abort();
    return false;
}

void SqlitePrefsFile::Abort() {
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(rollback);
        sqlite3_reset(rollback);
    }
    // Folding the log into the file lets the next transaction reuse the log's space from its
    // start instead of growing it, which is often all a full disk needs. If the disk has no room
    // even for that, the next attempt fails as this one did.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

bool SqlitePrefsFile::DeleteAll() {
    char* message = nullptr;
    if (sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, &message) == SQLITE_OK) return true;
    lastError = fmt::format("deleting from {}: {}", path.string(), message ? message : "");
    sqlite3_free(message);
    return false;
}

void SqlitePrefsFile::InjectFault(Fault fault) {
    InstallShim();
    gFault = fault;
}

}  // namespace Engine

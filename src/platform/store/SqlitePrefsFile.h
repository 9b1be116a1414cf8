#pragma once
// The SQLite file behind the persistent store: <save-dir>/prefs.sqlite, one table
// prefs(key, kind, value). Only this pair of files includes sqlite3.h. docs/store.md describes the
// file as an external interface.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SqlitePrefsFile {
public:
    // "AISL": marks a file as an Aisles store.
    static constexpr int32_t kApplicationId = 0x4149534C;
    static constexpr const char* kFileName = "prefs.sqlite";

    struct OpenResult {
        std::unique_ptr<SqlitePrefsFile> file;  // null when the open failed
        std::vector<PrefsEntry> entries;        // every readable row, in key order
        std::string error;                      // why the open failed, naming the folder or file
        std::filesystem::path movedAside;       // where a damaged file went, if one was moved
    };

    // Opens (creating the folder and the file if needed) <dir>/prefs.sqlite and reads every row. A file
    // that is damaged or is not an Aisles store is moved aside and a fresh one is created in its place.
    static OpenResult Open(const std::filesystem::path& dir);

    ~SqlitePrefsFile();
    SqlitePrefsFile(const SqlitePrefsFile&) = delete;
    SqlitePrefsFile& operator=(const SqlitePrefsFile&) = delete;

    // One transaction: Begin, any number of Write, then End (or Abort after a failed Write). Abort
    // also readies the file for a retry.
    bool Begin();
    bool Write(std::string_view key, const PrefsValue& value);
    bool End();
    void Abort();
    // Removes every row at once (tests only; the game never deletes a key).
    bool DeleteAll();

    const std::filesystem::path& Path() const { return path; }

    // A seam for tests: the store's file I/O fails the way a full disk, a failing disk, a file
    // another program holds locked or a read-only file would. Files opened after the first call
    // go through it; a fault applies to them from the moment it is set until it is cleared.
    enum class Fault {
        None,
        DiskFull,      // every write fails
        NoRoomToGrow,  // a write fails when it would make its file longer
        IoError,       // reads, writes and syncs fail
        Locked,        // another program holds the write lock
        ReadOnly,      // the file opens read-only
    };
    static void InjectFault(Fault fault);
    // The message of the last failed call.
    const std::string& LastError() const { return lastError; }

private:
    SqlitePrefsFile() = default;
    bool Step(sqlite3_stmt* statement, const char* what);

    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string lastError;
};

}  // namespace Engine

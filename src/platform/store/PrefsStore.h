#pragma once
// The game's persistent key-value store: 32-bit ints, floats and texts by text key.
//
// Everything is read into memory when the store opens; reads never touch the file and reading
// with a default never writes. Writes change memory at once and are queued; Commit() hands the
// queued changes to the store's writer thread, which writes them in one transaction (see
// PrefsWriter). The engine commits at the end of every frame and at quit, so a crash at real time
// loses the frame in progress (rarely also one still being written; headless runs far faster than
// real time can be further ahead of the file) and never leaves a frame half-written.
// docs/store.md describes the file.
//
// Not thread-safe: the game uses it from the main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/store/PrefsValue.h"
#include "platform/store/PrefsWriter.h"

namespace Engine {

struct PrefsOpenResult {
    bool ok = false;
    // Why the open failed, naming the folder or file. The store then works in memory only.
    std::string error;
    // Set when a damaged or foreign file was found and moved aside (the open still succeeds).
    std::filesystem::path movedAside;
    explicit operator bool() const { return ok; }
};

class PrefsStore {
public:
    // An empty store in memory only, backed by no file.
    PrefsStore();
    static PrefsStore OpenInMemory() { return PrefsStore(); }
    // Commits and closes.
    ~PrefsStore();
    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens <dir>/prefs.sqlite, creating the folder and the file if needed, and loads every entry,
    // replacing what the store held. A damaged file or one that is not an Aisles store is moved aside
    // (see PrefsOpenResult::movedAside) and the store starts empty. On failure the store is empty and
    // in memory only.
    PrefsOpenResult Open(const std::filesystem::path& dir);
    // Commits, waits for the writes, then detaches from the file; the entries stay readable in memory.
    void Close();
    bool IsPersistent() const { return writer != nullptr; }
    // The file's path, empty for a store in memory.
    std::filesystem::path FilePath() const;

    // A key stored as another kind reads as the default, as it would had it never been set.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // A write replaces the key's value and kind. NaN cannot be stored: SetFloat(key, NaN) logs a
    // warning and leaves the key as it was.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Hands every change since the last commit to the writer, to be written in one transaction; it
    // does not wait for the disk. A write that fails is logged (once until writing works again)
    // and retried with every later commit, with or without new changes, and at close; Commit
    // returns false while the last attempt had failed.
    bool Commit();
    // Commits and waits until the file holds everything committed; false if writing it failed.
    bool Flush();
    // Changes not committed yet.
    size_t PendingCount() const { return dirty.size(); }

    // Every entry, sorted by key: two stores hold the same data when their snapshots are equal.
    std::vector<PrefsEntry> Snapshot() const;
    size_t Size() const { return entries.size(); }

    // Removes every key from memory and the file at once. For tests: the game never deletes a key.
    void DeleteAll();

private:
    struct Slot {
        explicit Slot(PrefsValue v) : value(std::move(v)) {}
        PrefsValue value;
        bool dirty = false;
        PrefsWriter::Ticket ticket;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    const PrefsValue* Find(std::string_view key) const;
    Slot& SlotFor(std::string_view key);
    void MarkDirty(Map::value_type& node);
    template <typename T>
    void SetScalar(std::string_view key, T value);

    Map entries;
    // Nodes of `entries` changed since the last commit; map nodes never move, so the pointers stay
    // valid while the map grows.
    std::vector<Map::value_type*> dirty;
    std::unique_ptr<PrefsWriter> writer;
    // Commit calls so far, every frame's included.
    uint64_t commits = 0;
};

}  // namespace Engine

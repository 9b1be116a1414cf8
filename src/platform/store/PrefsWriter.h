#pragma once
// Writes the store's committed changes to its file on a thread of its own, so the end-of-frame
// commit costs the main thread a copy of the changed entries and never waits on the disk.
//
// Each batch the thread takes is one transaction. While the thread is busy, later commits gather
// in the next batch, and a key committed again before its batch is taken is overwritten in place,
// so a writer that falls behind (a headless run far faster than real time) catches up in one
// transaction. A batch that fails stays queued, merged with what comes after, and is retried with
// the next commit, and a few more times at close before what is left is reported as lost.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/PrefsValue.h"

namespace Engine {

class SqlitePrefsFile;

class PrefsWriter {
public:
    // Where a key's latest change sits in the batch being gathered; kept by the caller per key.
    struct Ticket {
        uint64_t batch = 0;
        uint32_t index = 0;
    };

    // The batch being gathered, handed to Submit's callback under the lock.
    class Queue {
    public:
        void Put(std::string_view key, const PrefsValue& value, Ticket& ticket);

    private:
        friend class PrefsWriter;
        explicit Queue(PrefsWriter& owner) : writer(owner) {}
        PrefsWriter& writer;
    };

    explicit PrefsWriter(std::unique_ptr<SqlitePrefsFile> file);
    // Writes what is queued, then stops the thread and closes the file.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // `commit` numbers the caller's commits; the debug log names the last one each transaction
    // carried, so one can tell how far the file is behind the game.
    template <typename Fill>
    void Submit(uint64_t commit, Fill&& fill) {
        {
            std::lock_guard lock(mutex);
            Queue queue(*this);
            fill(queue);
            incomingLastCommit = commit;
        }
        wake.notify_one();
    }
    // Asks for another attempt at what failed, with nothing new to add (the game commits every
    // frame, so a store that failed is retried on the next frame even when nothing changed).
    void Retry();
    // Drops everything queued and removes every row, in the next transaction.
    void SubmitDeleteAll();
    // Waits until everything submitted so far has been tried; true when all of it is in the file.
    bool Flush();
    // True while the last attempt failed and changes wait for a retry.
    bool Failing() const;
    const std::filesystem::path& Path() const { return path; }

private:
    struct Pending {
        std::string key;
        PrefsValue value;
    };
    void Run();
    bool WriteRound(bool deleteAll);
    bool HasRetry() const { return !retry.empty() || retryDeleteAll; }
    void KeepForRetry();

    std::unique_ptr<SqlitePrefsFile> file;
    std::filesystem::path path;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable roundDone;
    // Gathered by the main thread (under the lock); entries past incomingCount are spare buffers.
    std::vector<Pending> incoming;
    size_t incomingCount = 0;
    uint64_t incomingBatch = 0;
    uint64_t incomingLastCommit = 0;
    bool retryRequested = false;
    bool incomingDeleteAll = false;
    uint64_t flushRequested = 0;
    uint64_t flushDone = 0;
    bool stopping = false;
    bool failing = false;

    // The writer thread's own.
    std::vector<Pending> writing;
    size_t writingCount = 0;
    uint64_t writingLastCommit = 0;
    std::vector<Pending> retry;
    bool retryDeleteAll = false;
    uint64_t failedRounds = 0;
    bool recovered = false;

    std::thread thread;
};

}  // namespace Engine

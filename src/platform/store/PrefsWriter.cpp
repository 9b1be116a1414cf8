/*
 * Writes batches of changes to the store's file on a thread of its own. Changes gather in an
 * incoming batch; Run() swaps it with the writing batch under the mutex, then writes with the
 * mutex released, so new changes can queue meanwhile. A failed round moves its changes to a retry
 * list that is written ahead of the next batch. The destructor stops the thread, then tries what
 * is left a few more times.
 */
#include "platform/store/PrefsWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/store/SqlitePrefsFile.h"

namespace Engine {
namespace {
// Closing while writes fail makes up to 3 more attempts with a 100 ms pause before each, so it can
// hold up the caller for about 300 ms plus the writes.
constexpr int kCloseRetries = 3;
constexpr auto kCloseRetryPause = std::chrono::milliseconds(100);

// Batch numbers are unique across writers, so a ticket from a closed store never matches.
uint64_t NextBatch() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void PrefsWriter::Queue::Put(std::string_view key, const PrefsValue& value, Ticket& ticket) {
    PrefsWriter& w = writer;
    // A matching batch number means the key's last value is still waiting, so it is overwritten in
    // place: two commits of one key before the thread takes the batch leave one entry. Nothing
    // locks here, so the caller must hold the mutex.
    if (ticket.batch == w.incomingBatch && ticket.index < w.incomingCount) {
        w.incoming[ticket.index].value = value;
        return;
    }
    if (w.incomingCount == w.incoming.size()) w.incoming.emplace_back();
    // Spare entries keep their buffers, so a steady stream of commits allocates nothing.
    Pending& pending = w.incoming[w.incomingCount];
    pending.key.assign(key);
    pending.value = value;
    ticket = {w.incomingBatch, static_cast<uint32_t>(w.incomingCount++)};
}

PrefsWriter::PrefsWriter(std::unique_ptr<SqlitePrefsFile> f) : file(std::move(f)), path(file->Path()) {
    incomingBatch = NextBatch();
    // Started last, since Run() may use the file and the batch state straight away.
    thread = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        ++flushRequested;
    }
    wake.notify_one();
    thread.join();
    // The last round failed: a lock another program holds for a moment, or space freed meanwhile,
    // may still let the changes through before they are given up.
    for (int attempt = 0; attempt < kCloseRetries && HasRetry(); ++attempt) {
        std::this_thread::sleep_for(kCloseRetryPause);
        // The failed round's changes are already in retry, so the writing batch is emptied to keep
        // them from being merged again. With the thread joined, this round runs on the closing
        // thread.
        writingCount = 0;
        WriteRound(false);
    }
    if (failedRounds > 1)
        Log::Info("Store: {} failed writes to {} were retried in this run", failedRounds, path.string());
    if (HasRetry()) {
        Log::Error("Store: {} changes could not be written to {} and are lost: {}", retry.size(),
                   path.string(), file->LastError());
    }
}

void PrefsWriter::Retry() {
    {
        std::lock_guard lock(mutex);
        // Without this check every commit that has no changes would wake the thread for nothing.
        if (!failing) return;
        retryRequested = true;
    }
    wake.notify_one();
}

void PrefsWriter::SubmitDeleteAll() {
    {
        std::lock_guard lock(mutex);
        // Changes queued before the deletion are dropped, while those put after it join the same
        // round and are written once the file has been emptied.
        incomingCount = 0;
        incomingDeleteAll = true;
        incomingBatch = NextBatch();
    }
    wake.notify_one();
}

bool PrefsWriter::Flush() {
    std::unique_lock lock(mutex);
    // Each call waits for its own number. A round already under way took a lower target, so a
    // flush that arrives midway waits for the next round, which includes its changes.
    uint64_t target = ++flushRequested;
    wake.notify_one();
    roundDone.wait(lock, [&] { return flushDone >= target; });
    return !failing;
}

bool PrefsWriter::Failing() const {
    std::lock_guard lock(mutex);
    return failing;
}

void PrefsWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] {
            return incomingCount > 0 || incomingDeleteAll || retryRequested || flushRequested > flushDone ||
                   stopping;
        });
        uint64_t flushTarget = flushRequested;
        bool deleteAll = incomingDeleteAll;
        // Both vectors keep their old entries as spare buffers, so the counts, not the sizes, tell
        // how many entries are valid.
        std::swap(incoming, writing);
        writingCount = incomingCount;
        writingLastCommit = std::max(writingLastCommit, incomingLastCommit);
        incomingCount = 0;
        incomingDeleteAll = false;
        retryRequested = false;
        // Tickets for the batch just taken must stop matching, or a later Put could overwrite a
        // different key that now has the same index.
        incomingBatch = NextBatch();
        lock.unlock();

        bool ok = WriteRound(deleteAll);

        lock.lock();
        failing = !ok;
        flushDone = flushTarget;
        roundDone.notify_all();
        // Changes that arrived during the write get another round before the thread ends.
        if (stopping && incomingCount == 0 && !incomingDeleteAll) return;
    }
}

bool PrefsWriter::WriteRound(bool deleteAll) {
    if (deleteAll) {
        retry.clear();  // a delete-all supersedes what failed before it
        // Stays set until a round succeeds, so a retried round deletes again before it writes.
        retryDeleteAll = true;
    }
    if (writingCount == 0 && retry.empty() && !retryDeleteAll) return true;

    bool ok = file->Begin();
    if (ok && retryDeleteAll) ok = file->DeleteAll();
    // Retried changes go before the new ones, so for a key in both the newer value is written
    // last.
    for (size_t i = 0; ok && i < retry.size(); ++i) ok = file->Write(retry[i].key, retry[i].value);
    for (size_t i = 0; ok && i < writingCount; ++i) ok = file->Write(writing[i].key, writing[i].value);
    ok = ok && file->End();
    if (!ok) {
        file->Abort();
        KeepForRetry();
        // Told once a run: a disk that is nearly full can fail and recover every few frames.
        ++failedRounds;
        // Here failing still holds the previous round's result, since Run() updates it afterwards;
        // a streak of failures is logged at its first round only.
        if (!failing && failedRounds == 1) {
            Log::Error("Store: {}; {} changes stay queued and are retried every frame", file->LastError(),
                       retry.size());
        } else if (!failing) {
            Log::Debug("Store: {}; {} changes stay queued", file->LastError(), retry.size());
        }
        return false;
    }
    Log::Debug("Store: wrote commits up to {} ({} changes)", writingLastCommit, retry.size() + writingCount);
    if (failing && !recovered) Log::Info("Store: writing to {} works again", path.string());
    if (failing) recovered = true;
    retry.clear();
    retryDeleteAll = false;
    return true;
}

// Merges the failed batch into retry with one entry per key, the newer value winning: retry {a=1}
// and batch {a=2, b=3} give {a=2, b=3}.
void PrefsWriter::KeepForRetry() {
    retry.reserve(retry.size() + writingCount);  // the index below points into retry's keys
    std::unordered_map<std::string_view, size_t> index;
    for (size_t i = 0; i < retry.size(); ++i) index.emplace(retry[i].key, i);
    for (size_t i = 0; i < writingCount; ++i) {
        auto it = index.find(writing[i].key);
        if (it != index.end()) {
            retry[it->second].value = writing[i].value;
        } else {
            retry.push_back(writing[i]);
            index.emplace(retry.back().key, retry.size() - 1);
        }
    }
}

}  // namespace Engine

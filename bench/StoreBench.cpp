// Store speed: writes into memory and the end-of-frame commit to a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

namespace {
using Engine::PrefsStore;

// Times PrefsStore at three levels: single writes and reads in memory, a frame of changes
// committed to disk, and a commit with nothing new. Keys and text values are built before each
// timed loop, so making strings is not counted as store work. The write and commit benchmarks
// first give every key a value and settle the store with Commit or Flush, so the loops measure
// updates and not first inserts. Those that report allocations take the difference of a running
// counter around the loop.
std::vector<std::string> Keys(const char* prefix, int count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

// A save folder under /tmp for one benchmark run.
struct TempStore {
    TempStore() {
        // A writable array and not a string literal pointer, because mkdtemp replaces the X
        // characters in place.
        char pattern[] = "/tmp/aisles-storebench-XXXXXX";
        dir = mkdtemp(pattern);
        Engine::Log::SetEnabled(false);
        // Aborts in every build type, since timings without an open store would mean nothing.
        if (!store.Open(dir)) std::abort();
    }
    ~TempStore() {
        // Members are destroyed only after this body has run, so without the explicit close the
        // folder would be deleted under an open store.
        store.Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    PrefsStore store;
};

constexpr int kKeys = 1000;

void BM_SetIntExistingKeys(benchmark::State& state) {
    PrefsStore store = PrefsStore::OpenInMemory();
    auto keys = Keys("ProductCount_", kKeys);
    for (const auto& k : keys) store.SetInt(k, 0);
    store.Commit();
    int32_t value = 1;
    size_t i = 0;
    uint64_t allocationsBefore = BenchAllocations::Count();
    for (auto _ : state) {
        // The value rises with every write, so a key never gets the number it already holds: key 0
        // gets 1, then 1001, then 2001.
        store.SetInt(keys[i], value++);
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/write"] = benchmark::Counter(
        double(BenchAllocations::Count() - allocationsBefore) / double(state.iterations()));
}
BENCHMARK(BM_SetIntExistingKeys);

void BM_SetMixedKindsExistingKeys(benchmark::State& state) {
    PrefsStore store = PrefsStore::OpenInMemory();
    auto ints = Keys("Coin_", kKeys), floats = Keys("Progress_", kKeys), texts = Keys("Order_", kKeys);
    std::vector<std::string> values;
    // Built ahead, and 64 of them so that a mask can pick one. Each is 28 characters, too long for
    // the inline buffer of the common std::string implementations, so a copy has to allocate.
    for (int i = 0; i < 64; ++i)
        values.push_back("{\"value\":" + std::to_string(638000000000000000LL + i) + "}");
    for (int i = 0; i < kKeys; ++i) {
        store.SetInt(ints[i], 0);
        store.SetFloat(floats[i], 0);
        store.SetString(texts[i], values[0]);
    }
    store.Commit();
    int32_t n = 1;
    size_t i = 0;
    uint64_t allocationsBefore = BenchAllocations::Count();
    for (auto _ : state) {
        // The kind follows n while the slot follows i. As 1000 leaves 1 when divided by 3, each
        // pass shifts the kinds by one: slot 0 gets a float at n = 1, a text at 1001 and an int at
        // 2001.
        switch (n % 3) {
            case 0:
                store.SetInt(ints[i], n);
                break;
            case 1:
                store.SetFloat(floats[i], float(n) * 0.5f);
                break;
            default:
                store.SetString(texts[i], values[n & 63]);
                break;
        }
        ++n;
        if (++i == kKeys) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/write"] = benchmark::Counter(
        double(BenchAllocations::Count() - allocationsBefore) / double(state.iterations()));
}
BENCHMARK(BM_SetMixedKindsExistingKeys);

void BM_GetIntWithDefault(benchmark::State& state) {
    PrefsStore store = PrefsStore::OpenInMemory();
    auto keys = Keys("ProductCount_", kKeys);
    // Only even slots are set, so odd ones return the default of -1.
    for (int i = 0; i < kKeys; i += 2) store.SetInt(keys[i], i);  // half the reads miss
    size_t i = 0;
    // One pass adds 249500 - 500 = 249000, which would overflow 32 bits after some 8600 passes.
    int64_t sum = 0;
    for (auto _ : state) {
        sum += store.GetInt(keys[i], -1);
        if (++i == keys.size()) i = 0;
    }
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntWithDefault);

// One frame: 20 keys of a 1000-key store change (ints, floats and texts), then the commit. With
// `wait` the benchmark also waits for the writer thread's transaction, so the figure is the time
// until the frame is in the file; without it, it is what the main thread pays (and the writer
// gathers frames while it is busy, as in a fast headless run).
void CommitFrames(benchmark::State& state, bool wait) {
    TempStore temp;
    PrefsStore& store = temp.store;
    auto ints = Keys("Coin_", kKeys), floats = Keys("Progress_", kKeys), texts = Keys("Order_", kKeys);
    for (int i = 0; i < kKeys; ++i) {
        store.SetInt(ints[i], 0);
        store.SetFloat(floats[i], 0);
        store.SetString(texts[i], "{\"value\":0}");
    }
    // Waits until the seed values are written, so the first measured frame does not carry those
    // 3000 writes.
    store.Flush();
    std::vector<std::string> values;
    for (int i = 0; i < 64; ++i)
        values.push_back("{\"value\":" + std::to_string(638000000000000000LL + i) + "}");
    int32_t frame = 1;
    uint64_t allocationsBefore = BenchAllocations::Count();
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            // 53 shares no factor with 1000, so the 20 slots of a frame are all different. Frame 1
            // starts at 37, then 90, and ends at 1044 % 1000 = 44. The 37 moves the starting slot
            // from frame to frame.
            int slot = (frame * 37 + k * 53) % kKeys;
            // Splits the 20 changes into 7 ints, 7 floats and 6 texts.
            switch (k % 3) {
                case 0:
                    store.SetInt(ints[slot], frame);
                    break;
                case 1:
                    store.SetFloat(floats[slot], float(frame) * 0.25f);
                    break;
                default:
                    store.SetString(texts[slot], values[(frame + k) & 63]);
                    break;
            }
        }
        bool ok = wait ? store.Flush() : store.Commit();
        if (!ok) state.SkipWithError("commit failed");
        ++frame;
    }
    if (!wait) {
        state.counters["allocs/frame"] = benchmark::Counter(
            double(BenchAllocations::Count() - allocationsBefore) / double(state.iterations()));
    }
    // Counts changed keys, so the item rate is per write while the time stays per frame.
    state.SetItemsProcessed(state.iterations() * 20);
}
void BM_CommitFrameOf20Changes(benchmark::State& state) {
    CommitFrames(state, false);
}
void BM_CommitFrameOf20ChangesUntilWritten(benchmark::State& state) {
    CommitFrames(state, true);
}
BENCHMARK(BM_CommitFrameOf20Changes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitFrameOf20ChangesUntilWritten)->Unit(benchmark::kMicrosecond);

// A frame with nothing changed: the commit must cost next to nothing.
void BM_CommitFrameUnchanged(benchmark::State& state) {
    TempStore temp;
    auto keys = Keys("Coin_", kKeys);
    for (const auto& k : keys) temp.store.SetInt(k, 1);
    temp.store.Flush();
    for (auto _ : state) {
        // Writes the value the key already has. Any other number would make the first iteration a
        // real change.
        temp.store.SetInt(keys[0], 1);
        benchmark::DoNotOptimize(temp.store.Commit());
    }
}
BENCHMARK(BM_CommitFrameUnchanged);

}  // namespace

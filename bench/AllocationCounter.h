#pragma once
// Counts heap allocations in a benchmark program by replacing the global allocation functions.
// Include it from exactly one source file of the program (each bench/*.cpp is its own program).
// Replacing the global allocation functions trips a false positive in GCC 12.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace BenchAllocations {
inline std::atomic<uint64_t> count{0};
inline thread_local uint64_t countHere = 0;
// Allocations made so far by the whole program.
inline uint64_t Count() {
    return count.load(std::memory_order_relaxed);
}
// Allocations made so far by the calling thread: the frame's own, without those of worker threads
// such as the store's writer.
inline uint64_t CountOnThisThread() {
    return countHere;
}
}  // namespace BenchAllocations

void* operator new(std::size_t size) {
    BenchAllocations::count.fetch_add(1, std::memory_order_relaxed);
    ++BenchAllocations::countHere;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    BenchAllocations::count.fetch_add(1, std::memory_order_relaxed);
    ++BenchAllocations::countHere;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

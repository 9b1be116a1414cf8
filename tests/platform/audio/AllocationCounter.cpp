/*
 * Replaces the program's global new and delete with malloc and free, and counts allocations while
 * at least one AllocationScope is open. The total is shared by all threads and scopes.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so both are valid even for allocations made while other files' globals are
// being constructed.
std::atomic<int64_t> allocations{0};
std::atomic<int> counting{0};

void* Allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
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

namespace AudioTest {
AllocationScope::AllocationScope() {
    // Zeroed before counting is switched on. A nested scope therefore restarts the outer one's
    // total too.
    allocations.store(0);
    counting.fetch_add(1);
}
AllocationScope::~AllocationScope() {
    counting.fetch_sub(1);
}
int64_t AllocationScope::count() const {
    return allocations.load();
}
}  // namespace AudioTest

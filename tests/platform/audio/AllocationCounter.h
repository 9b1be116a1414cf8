#pragma once
// Counts global operator new calls while a scope is open (this test program replaces operator new).
#include <cstdint>

namespace AudioTest {
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    int64_t count() const;
};
}  // namespace AudioTest

#pragma once
// This test program replaces the global allocation functions with counting ones.
#include <cstdint>

namespace TweenTesting {
uint64_t AllocationCount();
}

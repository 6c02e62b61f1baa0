#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// Counting replacements of the global allocation functions; the array and nothrow forms go through these.
// Kept out of line: inlined into callers, GCC pairs the builtin new with the free below and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tidepool::bench {
long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace tidepool::bench

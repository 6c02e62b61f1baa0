#pragma once

namespace tidepool::bench {

// Heap allocations made by the whole program so far. The benchmark programs link AllocationCounter.cpp,
// which replaces the global allocation functions with counting ones.
long AllocationCount();

}  // namespace tidepool::bench

#pragma once

#include <cstddef>

namespace tidepool::render_gl::testing {

// Calls of the global operator new in this test binary so far (AllocationCounter.cpp replaces it).
std::size_t AllocationCount();

}  // namespace tidepool::render_gl::testing

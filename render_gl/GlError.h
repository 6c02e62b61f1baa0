#pragma once

#include <stdexcept>

namespace tidepool::render_gl {

// Something OpenGL could not give us (no context of the version we need, a shader that did not compile, a
// missing font). Callers catch it and fall back to running without a picture.
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tidepool::render_gl

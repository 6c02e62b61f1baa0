#pragma once

#include <cstdint>
#include <string>

namespace tidepool::render_gl {

// Writes an RGB PNG from RGBA8 pixels stored the OpenGL way (bottom row first), flipping the rows into the
// top-down order PNG wants; alpha is dropped, since a screen has none. False, with the reason in `error`,
// when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
              std::string& error);

}  // namespace tidepool::render_gl

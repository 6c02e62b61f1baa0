#pragma once

#include <cstdint>
#include <vector>

namespace tidepool::sdk {

// Encodes RGBA8 pixels (rows bottom first, as the engine keeps them) as a PNG file image. The picture is
// stored without compression: shared pictures are small and this needs no compression library.
// Empty when the size does not match the pixels.
std::vector<std::uint8_t> EncodePng(int width, int height,
                                    const std::vector<std::uint8_t>& rgbaBottomRowFirst);
bool HasPngSignature(const std::vector<std::uint8_t>& bytes);

}  // namespace tidepool::sdk

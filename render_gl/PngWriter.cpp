/*
 * Encodes a picture as a PNG in memory, then writes it out. WritePng turns the pixels into
 * filtered rows, compresses them with zlib and has PutChunk frame each part. The file is opened
 * only once encoding has succeeded, so an empty picture or a failed compression leaves an existing
 * file untouched.
 */
#include "render_gl/PngWriter.h"

#include <fstream>
#include <vector>

#include <zlib.h>

namespace tidepool::render_gl {
namespace {

// Most significant byte first, as PNG wants: 540 becomes 00 00 02 1C.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk is length, type, data and a CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    // The length counts the data alone; the CRC starts at typeAt to leave the length out.
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
              std::string& error) {
    // Checked before the casts, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0 || !rgbaBottomUp) {
        error = "nothing to write: the picture is empty";
        return false;
    }
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // Each PNG row is a filter byte (0: none) and the RGB samples, top row first.
    std::vector<uint8_t> raw;
    raw.reserve(h * (1 + w * 3));
    for (size_t row = 0; row < h; ++row) {
        // In a picture 2 wide and 3 high, row 0 reads from byte 16 and row 2 from byte 0.
        const uint8_t* src = rgbaBottomUp + (h - 1 - row) * w * 4;
        raw.push_back(0);
        for (size_t x = 0; x < w; ++x) raw.insert(raw.end(), src + x * 4, src + x * 4 + 3);
    }
    // The worst-case size going in; compress2 replaces it with the size used, to which the buffer
    // is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) !=
        Z_OK) {
        error = "compressing the picture failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tidepool::render_gl

/*
 * Builds a PNG file in memory from raw pixels. EncodePng flips the rows and puts a filter byte
 * before each, Zlib wraps the result in a stream, and Chunk frames each part with its length and
 * checksum. Multi-byte numbers in the PNG parts are big-endian through Put32, while the deflate
 * block lengths are little-endian.
 */
#include "sdk/common/Png.h"

#include <algorithm>
#include <array>

namespace tidepool::sdk {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The final inversion is left to the caller, which lets a result be passed back in as crc to
    // continue over more data.
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    const size_t start = out.size();
    // The array's fifth element is the terminating zero, which must not reach the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream made of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    size_t offset = 0;
    // The body runs at least once, so empty input still gets the final block a deflate stream
    // needs.
    do {
        // A stored block has a 16-bit length. 70000 bytes become a block of 65535 with flag 0 and
        // one of 4465 with flag 1.
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool final = offset + length == raw.size();
        out.push_back(final ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The format repeats the length as its complement: 4465 is 0x1171, written 71 11 and then
        // 8E EE.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes; reducing at every step keeps both sums far from
    // overflow.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height,
                                    const std::vector<std::uint8_t>& rgbaBottomRowFirst) {
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The exact match keeps the row iterators below inside the buffer.
    if (rgbaBottomRowFirst.size() != rowBytes * static_cast<size_t>(height)) return {};
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = height - 1; y >= 0; --y) {  // PNG rows run top first
        raw.push_back(0);                    // filter: none
        const auto row =
            rgbaBottomRowFirst.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return png;
}

bool HasPngSignature(const std::vector<std::uint8_t>& bytes) {
    // The size test must come first, since std::equal would read past the end of a shorter buffer.
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

}  // namespace tidepool::sdk

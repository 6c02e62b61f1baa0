#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace tidepool::engine {

enum class RenderTextureFormat { ARGB32, Depth };
enum class FilterMode { Point, Bilinear };

// An off-screen picture a camera can draw into and a raw image can show. The pixels exist only where a real
// renderer has drawn; the null renderer leaves them empty.
class RenderTexture final : public Object {
public:
    RenderTexture(int width, int height, int depthBits = 16, RenderTextureFormat format = RenderTextureFormat::ARGB32)
        : _width(width), _height(height), _depthBits(depthBits), _format(format) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    RenderTextureFormat Format() const { return _format; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter) { _filter = filter; }

    // Allocates the picture on the graphics device (here: marks it ready for the renderer).
    void Create() { _created = true; }
    bool IsCreated() const { return _created; }
    void Release() { _created = false; }

    // Bumped each time a camera has drawn into it; readers use it to know the picture changed.
    unsigned RenderCount() const { return _renderCount; }
    void MarkRendered() { ++_renderCount; }

    // RGBA8 rows, bottom row first; filled by renderers that read their pictures back.
    std::vector<uint8_t>& Pixels() { return _pixels; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    int _width;
    int _height;
    int _depthBits;
    RenderTextureFormat _format;
    FilterMode _filter = FilterMode::Bilinear;
    bool _created = false;
    unsigned _renderCount = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace tidepool::engine

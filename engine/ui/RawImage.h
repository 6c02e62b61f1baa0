#pragma once

#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace tidepool::engine {

// Shows a render texture (a camera's picture, a frozen last frame) through a window of its UV space.
class RawImage final : public Graphic {
public:
    RawImage() : Graphic(true) {}

    // Null when none is set or the texture has been destroyed.
    RenderTexture* Texture() const { return _texture.get(); }
    void SetTexture(RenderTexture* texture) { _texture = texture; }
    // The part of the texture shown, in UV units (0..1 covers it once).
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uvRect) { _uvRect = uvRect; }

private:
    Ref<RenderTexture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace tidepool::engine

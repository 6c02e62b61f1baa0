#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace tidepool::engine {

// A sprite (named; the renderer resolves the name) tinted by the colour. A filled image shows only a part of
// its rect, fillAmount of it, growing from fillOrigin along the fill method: used for progress bars and
// timers. The whole rect stays a raycast target whatever the fill.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left, turning clockwise or not.

    Image() : Graphic(true) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; NaN is ignored.
    void SetFillAmount(float amount);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // The part of the local rect that shows: all of it for a simple image or a radial fill (whose wedge the
    // renderer cuts), the filled strip for a horizontal or vertical fill.
    Rect VisibleLocalRect() const;

private:
    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
};

}  // namespace tidepool::engine

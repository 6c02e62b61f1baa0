#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace tidepool::engine {

// A line or block of text in its rect. Not a raycast target unless asked: labels on buttons must not steal
// the button's hits.
class Text final : public Graphic {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() : Graphic(false) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    Anchor Alignment() const { return _alignment; }
    void SetAlignment(Anchor alignment) { _alignment = alignment; }

private:
    std::string _text;
    int _fontSize = 14;
    Anchor _alignment = Anchor::UpperLeft;
};

}  // namespace tidepool::engine

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// Text drawn as a flat mesh in the world, in the XY plane of its transform, readable from -Z (the way a
// camera looking down +Z sees it).
class TextMesh final : public Component {
public:
    // Which point of the text block sits at the transform's position.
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
    // How lines of different widths line up with each other.
    enum class Alignment { Left, Center, Right };

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Scales the whole text block.
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }
    // 0 means the font's own size.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    Anchor GetAnchor() const { return _anchor; }
    void SetAnchor(Anchor anchor) { _anchor = anchor; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _text = "Hello World";
    Color _color = Color::White();
    float _characterSize = 1.f;
    int _fontSize = 0;
    Anchor _anchor = Anchor::UpperLeft;
    Alignment _alignment = Alignment::Left;
    float _lineSpacing = 1.f;
};

}  // namespace tidepool::engine

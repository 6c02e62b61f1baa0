#pragma once

#include <string_view>

namespace tidepool::render_gl {

// The sprites the renderer draws itself, from distance functions in the sprite shader (there are no sprite
// assets): a UI image names one and is drawn as that shape with anti-aliased edges, tinted by its colour.
// Most shapes have a second tone, the tint darkened (a button's lip, an outline, a coin's rim), so that a
// single colour still gives a shape with some depth. The values are the shader's shape ids: keep them in
// step with kSpriteFragment.
enum class ProceduralSprite : int {
    Plain = 0,    // the whole rect: what any name the renderer does not know gets
    RoundedRect,  // corners rounded by a fifth of the shorter side, 56 units at most
    Panel,        // a rounded rect with a thin darker border: popup frames
    Pill,         // fully rounded ends: bars and counters
    Button,       // a rounded rect standing on a darker lip
    Circle,
    RoundButton,  // a disc standing on a darker lip
    Ring,
    Coin,        // a disc with a darker rim and a darker inner ring
    Key,         // bow with a hole, shaft and two teeth, lying to the right
    Restart,     // a circular arrow
    Gear,        // eight teeth round a hole
    Vibrate,     // a phone between two pairs of waves
    VibrateOff,  // the phone struck through
    Hand,        // a pointing hand, fingertip at (0.3, 0.9) of the rect, with a darker outline
    Star,
    Play,  // a rounded triangle pointing right
};

// The sprite a name stands for; an unknown or empty name is Plain.
ProceduralSprite ProceduralSpriteNamed(std::string_view name);

}  // namespace tidepool::render_gl

#include "render_gl/ProceduralSprite.h"

#include <array>
#include <utility>

namespace tidepool::render_gl {

ProceduralSprite ProceduralSpriteNamed(std::string_view name) {
    using enum ProceduralSprite;
    // Sixteen names: a linear scan is cheap enough and allocates nothing, every frame for every image.
    static constexpr std::array<std::pair<std::string_view, ProceduralSprite>, 16> kNames{{
        {"rounded_rect", RoundedRect},
        {"panel", Panel},
        {"pill", Pill},
        {"button", Button},
        {"circle", Circle},
        {"round_button", RoundButton},
        {"ring", Ring},
        {"coin", Coin},
        {"key", Key},
        {"restart", Restart},
        {"gear", Gear},
        {"vibrate", Vibrate},
        {"vibrate_off", VibrateOff},
        {"hand", Hand},
        {"star", Star},
        {"play", Play},
    }};
    for (const auto& [known, sprite] : kNames)
        if (known == name) return sprite;
    return Plain;
}

}  // namespace tidepool::render_gl

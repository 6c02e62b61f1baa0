/*
 * Captures the sky's three colours on request and resolves the ambient mode to a sky, equator and
 * ground triple.
 */
#include "engine/render/RenderSettings.h"

namespace tidepool::engine {

void RenderSettings::UpdateEnvironment() {
    // Without a sky there is nothing to light the scene from.
    _capturedSky = _skybox ? AmbientLight{_skybox->topColor, _skybox->horizonColor, _skybox->bottomColor}
                           : AmbientLight{Color::Black(), Color::Black(), Color::Black()};
    ++_environmentVersion;
}

AmbientLight RenderSettings::Ambient() const {
    switch (_ambientMode) {
        case AmbientMode::Skybox:
            return _capturedSky;
        case AmbientMode::Trilight:
            return {_ambientSky, _ambientEquator, _ambientGround};
        case AmbientMode::Flat:
            // Flat shares the return below the switch, so a value outside the enum also gives one
            // colour for all directions.
            break;
    }
    return {_ambientSky, _ambientSky, _ambientSky};
}

}  // namespace tidepool::engine

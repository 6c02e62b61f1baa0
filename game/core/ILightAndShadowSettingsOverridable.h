#pragma once

#include <memory>

#include "engine/math/Types.h"

namespace tidepool::engine {
class Light;
struct SkyMaterial;
}  // namespace tidepool::engine

namespace tidepool::core {

// The sky, sun, ambient light and shadow distance a mini-game (or the chest room) brings with it. The
// mini-game system applies them when the owner comes on screen and puts the defaults back when it goes.
class ILightAndShadowSettingsOverridable {
public:
    virtual ~ILightAndShadowSettingsOverridable() = default;

    // None: the default sky.
    virtual std::shared_ptr<engine::SkyMaterial> CustomSkyBox() const = 0;
    // None: the default sun.
    virtual engine::Light* CustomSun() const = 0;
    // True: ambient light from the sky (white); false: flat AmbientColor.
    virtual bool UseSkyBoxAsEnvironmentLightingSource() const = 0;
    virtual engine::Color AmbientColor() const = 0;
    virtual bool UseCustomShadowDistance() const = 0;
    // World units.
    virtual float CustomShadowDistance() const = 0;
};

}  // namespace tidepool::core

#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Light.h"
#include "engine/render/SkyMaterial.h"

namespace tidepool::engine {

// Where the ambient light comes from; the values are the engine's.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

// The ambient light the renderer applies, as sky (from above), equator (sideways) and ground (from below).
struct AmbientLight {
    Color sky;
    Color equator;
    Color ground;
    friend bool operator==(const AmbientLight&, const AmbientLight&) = default;
};

// The world's lighting environment: sky, sun, ambient light and shadow distance. One per world, owned by
// the render system.
class RenderSettings {
public:
    RenderSettings() { UpdateEnvironment(); }

    // Null draws no sky: the cameras' clear colour shows instead.
    const std::shared_ptr<SkyMaterial>& Skybox() const { return _skybox; }
    void SetSkybox(std::shared_ptr<SkyMaterial> sky) { _skybox = std::move(sky); }
    // The light treated as the sun; see RenderSystem::Sun for how the renderer picks one when none is set.
    Ref<Light> Sun() const { return _sun; }
    void SetSun(Light* light) { _sun = Ref<Light>(light); }

    AmbientMode GetAmbientMode() const { return _ambientMode; }
    void SetAmbientMode(AmbientMode mode) { _ambientMode = mode; }
    // The flat ambient colour, which is also the trilight's sky colour.
    Color AmbientLightColor() const { return _ambientSky; }
    void SetAmbientLightColor(Color color) { _ambientSky = color; }
    Color AmbientEquatorColor() const { return _ambientEquator; }
    void SetAmbientEquatorColor(Color color) { _ambientEquator = color; }
    Color AmbientGroundColor() const { return _ambientGround; }
    void SetAmbientGroundColor(Color color) { _ambientGround = color; }

    // World units from the camera beyond which nothing casts a shadow.
    float ShadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float distance) { _shadowDistance = distance; }

    // Recaptures the ambient light of the sky, as the engine does after the sky changed. Flat and trilight
    // ambient colours apply at once; sky ambient only after this call.
    void UpdateEnvironment();
    AmbientLight Ambient() const;
    // Bumped by every UpdateEnvironment, so a renderer knows when to refresh what it derived from the sky.
    unsigned EnvironmentVersion() const { return _environmentVersion; }

private:
    std::shared_ptr<SkyMaterial> _skybox;
    Ref<Light> _sun;
    AmbientMode _ambientMode = AmbientMode::Skybox;
    Color _ambientSky{0.212f, 0.227f, 0.259f, 1.f};
    Color _ambientEquator{0.114f, 0.125f, 0.133f, 1.f};
    Color _ambientGround{0.047f, 0.043f, 0.035f, 1.f};
    float _shadowDistance = 150.f;
    AmbientLight _capturedSky;
    unsigned _environmentVersion = 0;
};

}  // namespace tidepool::engine

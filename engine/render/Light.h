#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

enum class LightShadows { None, Hard, Soft };

// A directional light: it shines along the forward axis of its transform, everywhere at once.
class Light final : public Behaviour {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    bool CastsShadows() const { return _shadows != LightShadows::None; }
    // 0 leaves shadowed parts fully lit, 1 leaves them to the ambient light alone.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }

    Vector3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    float _intensity = 1.f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.f;
};

}  // namespace tidepool::engine

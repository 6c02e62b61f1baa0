#pragma once

// The renderer's GLSL, one vertex and one fragment stage per program. Positions arrive in the engine's world
// space (or screen pixels for the UI); the view-projection matrix carries them into OpenGL's clip space.
namespace tidepool::render_gl::shaders {

// Primitive meshes lit by the sun and the ambient light. Ambient is a hemisphere: the sky colour from above,
// the equator colour sideways, the ground colour from below (all three equal for flat ambient).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;      // colour times intensity; black without a sun
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    fragColor = vec4(uColor.rgb * (ambient + uSunColor * diffuse), uColor.a);
}
)";

// The gradient sky behind everything: one triangle over the viewport; each pixel's colour comes from how far
// above or below the horizon its view ray points.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uClipToWorld;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uClipToWorld * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uClipToWorld * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    // An exponent below one keeps the horizon band narrow and most of the sky in the overhead colour.
    float t = pow(abs(direction.y), 0.6);
    vec3 color = direction.y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, t) : mix(uHorizon.rgb, uBottom.rgb, t);
    fragColor = vec4(color, 1.0);
}
)";

// Textured and tinted quads: UI images and raw images, text (UI and 3D) and particles. Per quad:
// params.x is the kind (0 texture, 1 distance-field glyph, 2 soft round particle), params.y the radial fill
// amount (1 or more: no cut), params.z the radial fill origin (0 bottom, 1 right, 2 top, 3 left) and params.w
// 1 for a clockwise fill. aLocal is the point's place in its quad's full rect, 0..1.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
    vec4 color = vColor;
    int kind = int(vParams.x + 0.5);
    if (kind == 1) {
        float distance = texture(uTexture, vUv).r;
        float edge = max(fwidth(distance) * 0.75, 1.0 / 255.0);
        color.a *= smoothstep(0.5 - edge, 0.5 + edge, distance);
    } else if (kind == 2) {
        float r = length(vLocal * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.5, 1.0, r);
    } else {
        color *= texture(uTexture, vUv);
    }
    if (vParams.y < 1.0) {
        vec2 p = vLocal - 0.5;
        int origin = int(vParams.z + 0.5);
        float start = origin == 0 ? -0.25 * kTau : origin == 1 ? 0.0 : origin == 2 ? 0.25 * kTau : 0.5 * kTau;
        float angle = atan(p.y, p.x);
        float turned = vParams.w > 0.5 ? start - angle : angle - start;
        if (mod(turned, kTau) > vParams.y * kTau) discard;
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace tidepool::render_gl::shaders

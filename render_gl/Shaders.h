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
// params.x is the kind (0 texture, 1 distance-field glyph, 2 soft round particle, 3 procedural sprite),
// params.y the radial fill amount (1 or more: no cut), params.z the radial fill origin (0 bottom, 1 right,
// 2 top, 3 left) and params.w 1 for a clockwise fill. aLocal is the point's place in its quad's full rect,
// 0..1; aShape is a procedural sprite's id (ProceduralSprite) and its full rect's size in rect units.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec3 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vParams;
flat out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Procedural sprites are signed distances (negative inside) in the rect's own units, centred on the rect;
// icons work in units of half the rect's shorter side, so they keep their proportions in any rect. Each
// sprite gives a coverage, anti-aliased over one pixel, and a shade that darkens the tint for its second tone.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vParams;
flat in vec3 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kTau = 6.28318530718;
const float kLip = 0.7;      // a button's lip under its face
const float kDetail = 0.62;  // rims, inner rings, a phone's screen

float sdBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
// An arc of radius ra and half thickness rb reaching the angle whose sine and cosine are sc either side of +y.
float sdArc(vec2 p, vec2 sc, float ra, float rb) {
    p.x = abs(p.x);
    return (sc.y * p.x > sc.x * p.y ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// A five-pointed star of outer radius r, its inner corners at rf of the way in.
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
vec2 rotated(vec2 p, float angle) {
    float c = cos(angle), s = sin(angle);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}
float cover(float d, float aa) { return clamp(0.5 - d / aa, 0.0, 1.0); }

// A face standing on a lip: the whole outline in the lip's shade, the face (the outline raised by `lift`)
// in the tint.
vec2 onLip(float outline, float face, float aa) {
    return vec2(cover(outline, aa), mix(kLip, 1.0, cover(face, aa)));
}
float phone(vec2 q) { return sdBox(q, vec2(0.3, 0.56), 0.1); }
float phoneScreen(vec2 q) { return sdBox(q - vec2(0.0, 0.05), vec2(0.2, 0.38), 0.03); }

float hand(vec2 q) {
    float d = sdSegment(q, vec2(-0.4, 0.76), vec2(-0.4, -0.1)) - 0.22;  // the pointing finger
    d = min(d, sdBox(q - vec2(0.08, -0.52), vec2(0.5, 0.45), 0.28));     // the palm
    d = min(d, sdSegment(q, vec2(0.0, -0.1), vec2(0.0, -0.4)) - 0.19);   // three folded fingers
    d = min(d, sdSegment(q, vec2(0.32, -0.14), vec2(0.32, -0.4)) - 0.18);
    d = min(d, sdSegment(q, vec2(0.58, -0.24), vec2(0.5, -0.45)) - 0.16);
    d = min(d, sdSegment(q, vec2(-0.3, -0.5), vec2(-0.64, -0.3)) - 0.16);     // the thumb
    return min(d, sdBox(q - vec2(0.08, -1.08), vec2(0.42, 0.14), 0.04));       // the cuff
}

// (coverage, shade) of sprite `id` at p, in a rect of this size; aa is a pixel's width in rect units.
vec2 proceduralSprite(int id, vec2 p, vec2 size, float aa) {
    vec2 h = 0.5 * size;
    float m = max(min(h.x, h.y), 1e-3);
    float corner = min(0.4 * m, 56.0);
    vec2 q = p / m;    // icon units
    float aq = aa / m;
    float lift = 0.12 * size.y;
    if (id == 1) return vec2(cover(sdBox(p, h, corner), aa), 1.0);
    if (id == 2) {
        float d = sdBox(p, h, corner);
        return vec2(cover(d, aa), mix(0.82, 1.0, cover(d + 6.0, aa)));
    }
    if (id == 3) return vec2(cover(sdBox(p, h, m), aa), 1.0);
    if (id == 4)
        return onLip(sdBox(p, h, corner),
                     sdBox(p - vec2(0.0, 0.5 * lift), h - vec2(0.0, 0.5 * lift), corner), aa);
    if (id == 5) return vec2(cover(length(q) - 1.0, aq), 1.0);
    if (id == 6) return onLip(length(q) - 1.0, length(q - vec2(0.0, 0.08)) - 0.92, aq);
    if (id == 7) return vec2(cover(abs(length(q) - 0.8) - 0.2, aq), 1.0);
    if (id == 8) {
        float r = length(q);
        float shade = mix(kDetail, 1.0, cover(r - 0.84, aq));
        shade = mix(shade, kDetail, cover(abs(r - 0.56) - 0.06, aq));
        return vec2(cover(r - 1.0, aq), shade);
    }
    if (id == 9) {
        vec2 b = q - vec2(-0.45, 0.0);
        float d = max(length(b) - 0.36, 0.16 - length(b));                       // the bow and its hole
        d = min(d, sdBox(q - vec2(0.38, 0.0), vec2(0.47, 0.09), 0.03));           // the shaft
        d = min(d, sdBox(q - vec2(0.62, -0.17), vec2(0.06, 0.12), 0.02));         // the teeth
        d = min(d, sdBox(q - vec2(0.8, -0.2), vec2(0.06, 0.15), 0.02));
        return vec2(cover(d, aq), 1.0);
    }
    if (id == 10) {
        // Round from the top clockwise to the right, the head at the top pointing into the gap.
        float d = sdArc(rotated(q, -0.75 * 3.14159265), vec2(sin(2.4), cos(2.4)), 0.62, 0.15);
        d = min(d, sdTriangle(q, vec2(-0.02, 0.97), vec2(-0.02, 0.27), vec2(0.4, 0.62)));
        return vec2(cover(d, aq), 1.0);
    }
    if (id == 11) {
        float sector = kTau / 8.0;
        float a = mod(atan(q.y, q.x) + 0.5 * sector, sector) - 0.5 * sector;
        vec2 t = length(q) * vec2(cos(a), sin(a));
        float d = min(length(q) - 0.68, sdBox(t - vec2(0.8, 0.0), vec2(0.2, 0.15), 0.05));
        return vec2(cover(max(d, 0.3 - length(q)), aq), 1.0);
    }
    if (id == 12) {
        vec2 w = vec2(abs(q.x), q.y);
        vec2 up = vec2(-w.y, w.x);  // the waves face left and right
        float waves = min(sdArc(up, vec2(sin(0.5), cos(0.5)), 0.56, 0.055),
                          sdArc(up, vec2(sin(0.5), cos(0.5)), 0.8, 0.055));
        float d = min(phone(q), waves);
        return vec2(cover(d, aq), mix(1.0, kDetail, cover(phoneScreen(q), aq)));
    }
    if (id == 13) {
        float slash = sdSegment(q, vec2(-0.7, -0.7), vec2(0.7, 0.7));
        float body = max(phone(q), 0.16 - slash);  // the phone cut where the stroke crosses it
        float shade = mix(1.0, kDetail, cover(max(phoneScreen(q), 0.16 - slash), aq));
        return vec2(cover(min(body, slash - 0.08), aq), shade);
    }
    if (id == 14) {
        float d = hand(q);
        return vec2(cover(d, aq), mix(0.35, 1.0, cover(d + 0.075, aq)));
    }
    if (id == 15) {
        float d = sdStar5(q, 0.92, 0.45) - 0.04;
        return vec2(cover(d, aq), mix(0.8, 1.0, cover(d + 0.1, aq)));
    }
    if (id == 16) {
        float d = sdTriangle(q, vec2(-0.4, 0.55), vec2(-0.4, -0.55), vec2(0.55, 0.0)) - 0.1;
        return vec2(cover(d, aq), 1.0);
    }
    return vec2(1.0);
}

void main() {
    vec4 color = vColor;
    int kind = int(vParams.x + 0.5);
    // Derivatives before any branch: a pixel's width in rect units.
    vec2 p = (vLocal - 0.5) * vShape.yz;
    float aa = max(0.7071 * length(fwidth(p)), 1e-4);
    if (kind == 1) {
        float distance = texture(uTexture, vUv).r;
        float edge = max(fwidth(distance) * 0.75, 1.0 / 255.0);
        color.a *= smoothstep(0.5 - edge, 0.5 + edge, distance);
    } else if (kind == 2) {
        float r = length(vLocal * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.5, 1.0, r);
    } else if (kind == 3) {
        vec2 shaped = proceduralSprite(int(vShape.x + 0.5), p, vShape.yz, aa);
        color.a *= shaped.x;
        color.rgb *= shaped.y;
    } else {
        color *= texture(uTexture, vUv);
    }
    if (vParams.y < 1.0) {
        vec2 c = vLocal - 0.5;
        int origin = int(vParams.z + 0.5);
        float start = origin == 0 ? -0.25 * kTau : origin == 1 ? 0.0 : origin == 2 ? 0.25 * kTau : 0.5 * kTau;
        float angle = atan(c.y, c.x);
        float turned = vParams.w > 0.5 ? start - angle : angle - start;
        if (mod(turned, kTau) > vParams.y * kTau) discard;
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace tidepool::render_gl::shaders

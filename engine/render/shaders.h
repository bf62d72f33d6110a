// The renderer's GLSL 3.30 programs: the lit world, shadow depth, sky, particles, the final
// composite to the screen and the interface.
#pragma once

namespace ws::render::shaders {

// Shared by the world and the particles: sun, sky light, ground bounce, fog.
#define WS_LIGHTING_GLSL                                                                      \
    "uniform vec3 uCamPos;\n"                                                                 \
    "uniform vec3 uSunDir;\n"                                                                 \
    "uniform vec3 uSunColor;\n"                                                               \
    "uniform vec3 uSkyAmbient;\n"                                                             \
    "uniform vec3 uGroundAmbient;\n"                                                          \
    "uniform vec3 uHorizon;\n"                                                                \
    "uniform float uFogDensity;\n"                                                            \
    "uniform float uFogStart;\n"                                                              \
    "vec3 FogColor(vec3 d) {\n"                                                               \
    "    float s = max(dot(d, -uSunDir), 0.0);\n"                                             \
    "    float s2 = s * s;\n"                                                                 \
    "    return uHorizon + uSunColor * (s2 * s2 * s2) * 0.18;\n"                              \
    "}\n"                                                                                     \
    /* The sRGB curve from three square roots, within a quarter of a step of 8-bit colour: */ \
    /* a software rasteriser pays several times more for pow. */                              \
    "vec3 ToSrgb(vec3 c) {\n"                                                                \
    "    c = clamp(c, 0.0, 1.0);\n"                                                          \
    "    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);\n"                                  \
    "    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;\n" \
    "    return mix(c * 12.92, curve, step(0.0031308, c));\n"                                 \
    "}\n"                                                                                     \
    "vec3 ApplyFog(vec3 c, vec3 world) {\n"                                                   \
    "    vec3 d = world - uCamPos;\n"                                                         \
    "    float dist = length(d);\n"                                                           \
    "    float f = 1.0 - exp(-max(dist - uFogStart, 0.0) * uFogDensity);\n"                  \
    "    return mix(c, FogColor(d / max(dist, 1e-4)), clamp(f, 0.0, 1.0));\n"                 \
    "}\n"

// The world's light at a point: sun (times the shadow), sky and ground light, and the lamps.
#define WS_WORLD_LIGHT_GLSL                                                                   \
    "#if POINT_LIGHTS\n"                                                                      \
    "uniform vec4 uPointPos[4];\n"                                                            \
    "uniform vec3 uPointColor[4];\n"                                                          \
    "uniform int uPointCount;\n"                                                              \
    "#endif\n"                                                                                \
    "vec3 WorldLight(vec3 n, vec3 world, float shadow) {\n"                                   \
    "    float sun = max(dot(n, -uSunDir), 0.0) * shadow;\n"                                  \
    "    vec3 light = uSunColor * sun + mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);\n" \
    "#if POINT_LIGHTS\n"                                                                      \
    "    for (int i = 0; i < LAMP_COUNT; ++i) {\n"                                            \
    "        vec3 l = uPointPos[i].xyz - world;\n"                                            \
    "        float d = length(l);\n"                                                          \
    "        float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);\n"                        \
    "        light += uPointColor[i] * att * att * max(dot(n, l / max(d, 1e-4)), 0.0);\n"     \
    "    }\n"                                                                                 \
    "#endif\n"                                                                                \
    "    return light;\n"                                                                     \
    "}\n"

// Compiled per variant, so that a software rasteriser runs no branch a batch never takes:
// SHADOW_TAPS (0, 1, 2), TEXTURED (a texture whose clear texels cut holes), FLAT (the face's
// own normal from the screen-space slopes), UNLIT, POINT_LIGHTS (whether any lamp reaches in)
// and LAMP_COUNT (how many: a number, or uPointCount where one program serves one to four),
// VERTEX_LIT (light and fog at the corners, for the low quality; never with shadows).
inline constexpr const char* kWorldVertex = "#version 330 core\n" WS_LIGHTING_GLSL WS_WORLD_LIGHT_GLSL R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uEmission;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOW_TAPS > 0
out vec3 vShadow;  // the point in the shadow map, [0, 1] on each axis (the sun's view is square-on)
#endif
#if VERTEX_LIT && TEXTURED
out vec4 vFog;  // the fog's colour and how much of it, laid over the texture's colour
#endif
void main() {
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec4 wp = M * vec4(aPos, 1.0);
    mat3 m = mat3(M);
    // Cofactors: the inverse transpose up to the determinant, so scaled parts light right.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cof[0]);
    vNormal = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
    vWorld = wp.xyz;
    vUv = aUv;
    vColor = aColor * iColor;
#if SHADOW_TAPS > 0
    vShadow = (uLightViewProj * wp).xyz * 0.5 + 0.5;
#endif
#if VERTEX_LIT
    vec3 d = wp.xyz - uCamPos;
    float dist = length(d);
#if UNLIT
    vColor.rgb *= 1.0 + uEmission;
#if TEXTURED
    vFog = vec4(0.0);
#endif
#else
    vec3 n = normalize(vNormal);
    if (dot(n, d) > 0.0) n = -n;  // the side facing the viewer
    vColor.rgb *= WorldLight(n, wp.xyz, 1.0) + uEmission;
    float f = clamp(1.0 - exp(-max(dist - uFogStart, 0.0) * uFogDensity), 0.0, 1.0);
    vec3 fog = FogColor(d / max(dist, 1e-4));
#if TEXTURED
    vFog = vec4(fog, f);
#else
    vColor.rgb = mix(vColor.rgb, fog, f);  // each corner carries one colour to the pixels
#endif
#endif
#endif
    gl_Position = uViewProj * wp;
}
)";

// Must be compiled with the same defines as kWorldVertex, because the varyings that exist depend
// on them. Light, emission and fog are worked out in linear light and encoded last; emission goes
// in before the fog so that glowing parts fade with distance too. The vertex-lit branch adds no
// emission, since vColor already carries it. A point outside the shadow map counts as sunlit. The
// depth bias grows as the sun grazes the surface, from 0.0008 face-on to 0.0028 edge-on, to keep a
// surface from shadowing itself. The flat normal from the slopes has no dependable sign, so it is
// turned towards the camera.
inline constexpr const char* kWorldFragment = "#version 330 core\n" WS_LIGHTING_GLSL WS_WORLD_LIGHT_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#if SHADOW_TAPS > 0
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#endif
#if VERTEX_LIT && TEXTURED
in vec4 vFog;
#endif
#if TEXTURED
uniform sampler2D uTex;
#endif
uniform float uEmission;
out vec4 fragColor;

// SHADOW_TAPS: 0 no shadows, 1 one filtered look-up, 2 two of them a texel apart across the
// diagonal (softer; each filtered look-up already weighs four texels).
float Shadow(vec3 n) {
#if SHADOW_TAPS > 0
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float facing = clamp(dot(n, -uSunDir), 0.0, 1.0);
    float bias = 0.0008 + 0.002 * (1.0 - facing);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return s * 0.5;
#endif
#else
    return 1.0;
#endif
}

void main() {
    vec4 albedo = vColor;
#if TEXTURED
    albedo *= texture(uTex, vUv);
    if (albedo.a < 0.01) discard;
#endif
#if VERTEX_LIT
    // Lit and fogged at the corners already.
#if TEXTURED
    vec3 color = mix(albedo.rgb, vFog.rgb, vFog.a);
#else
    vec3 color = albedo.rgb;
#endif
#else
#if UNLIT
    vec3 color = albedo.rgb;
#else
#if FLAT
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 color = albedo.rgb * WorldLight(n, vWorld, Shadow(n));
#endif
    color += albedo.rgb * uEmission;
#if !UNLIT
    color = ApplyFog(color, vWorld);
#endif
#endif
    fragColor = vec4(ToSrgb(color), albedo.a);
}
)";

// The instance matrix sits at locations 4 to 7 and the position at 0, as in kWorldVertex, so both
// programs can read the same vertex layout. uLightViewProj has to be the matrix the world pass
// later uses for vShadow: with a different one, each look-up would land on another spot of the map
// and shadows would slide off their casters. The sum is grouped differently here than there, so
// depths may differ in the last bits, which the bias in Shadow absorbs.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Empty on purpose: the rasteriser supplies the depth, and no colour output is declared, so a
// target with depth alone is enough. As no texture is read and nothing is discarded, texels that
// kWorldFragment cuts away as holes still cast a solid shadow.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle covering the screen; `vNdc` is the point in clip space.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's triangle: the view ray to each corner of the far plane. A perspective's far
// plane keeps one w, so the ray is linear across the screen and the pixels get it
// interpolated instead of each undoing the projection.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The glow term s^6 * 0.18 equals the one in FogColor, so fogged land melts into the sky at the
// horizon; change both together. The second glow is s^90, a tight halo. Below the horizon the
// colour reaches uBelow at h = -0.2. Adding 0.12 to h keeps the cloud coordinates finite near the
// horizon, where the clouds also fade out. With uClouds at 1 the cover ramps from 0.42 to 0.75, at
// 1.5 from 0.34 to 0.67, and at 0 the clouds vanish. The sun's disc is added after the clouds, so
// it shines through them.
inline constexpr const char* kSkyFragment = "#version 330 core\n" WS_LIGHTING_GLSL R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform float uClouds;
uniform float uTime;
out vec4 fragColor;

// Cloud noise, painted once: red the cover, green the same noise shifted for the shading.
// One tile holds 16 cells of the coarsest octave.
uniform sampler2D uCloudNoise;
void main() {
    vec3 d = normalize(vRay);
    float h = d.y;
    // Powers by square roots and products: pow costs a software rasteriser several times more.
    float hc = clamp(h, 0.0, 1.0), r2 = sqrt(hc), r16 = sqrt(sqrt(sqrt(r2)));
    vec3 col = mix(uHorizon, uZenith, r2 * r16);  // the height to the power 9/16
    if (h < 0.0) col = mix(uHorizon, uBelow, clamp(-h * 5.0, 0.0, 1.0));
    float s = max(dot(d, -uSunDir), 0.0);
    float s2 = s * s, s8 = s2 * s2 * s2 * s2, s16 = s8 * s8, s64 = s16 * s16 * s16 * s16;
    col += uSunColor * (s2 * s2 * s2 * 0.18 + s64 * s16 * s8 * s2 * 0.35);
    if (h > 0.0) {
        vec2 uv = d.xz / (h + 0.12) * 0.9 + vec2(uTime * 0.004, uTime * 0.001);
        vec2 n = texture(uCloudNoise, uv * (1.0 / 16.0)).rg;
        float c = n.r;
        // More cover lowers the threshold; the clouds take the tint of the horizon.
        float lo = 0.42 - (uClouds - 1.0) * 0.16;
        c = smoothstep(lo, lo + 0.33, c) * smoothstep(0.0, 0.18, h) * min(uClouds, 1.0);
        vec3 cloud = mix(vec3(0.72, 0.74, 0.80), vec3(1.0, 0.97, 0.92), clamp(n.g * 1.4 - 0.2, 0.0, 1.0));
        cloud *= mix(vec3(1.0), clamp(uHorizon / vec3(0.62, 0.74, 0.86), 0.0, 1.6), 0.6);
        col = mix(col, cloud * (0.55 + 0.45 * length(uSunColor) / 1.7), c * 0.85);
    }
    col += uSunColor * smoothstep(0.99955, 0.9998, s) * 4.0;
    fragColor = vec4(ToSrgb(col), 1.0);
}
)";

// Draws one particle as a camera-facing square of four vertices without a corner buffer:
// gl_VertexID 0 to 3 gives (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle strip. The
// three attributes therefore have to advance per instance, not per vertex. iPosSize.w is the full
// edge length, hence the half: with size 2 and no spin, vertex 3 lands at the centre plus one
// camera right and one camera up, with uv (1,1). The uv comes from the corner before the spin in
// radians, so the picture turns with the square.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in float iSpin;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 c = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    float cs = cos(iSpin), sn = sin(iSpin);
    vec2 r = vec2(c.x * cs - c.y * sn, c.x * sn + c.y * cs);
    vec3 wp = iPosSize.xyz + (uCamRight * r.x + uCamUp * r.y) * (iPosSize.w * 0.5);
    vUv = c * 0.5 + 0.5;
    vColor = iColor;
    vWorld = wp;
    gl_Position = uViewProj * vec4(wp, 1.0);
}
)";

// Writes colour already multiplied by alpha, and so expects a blend of one and
// one-minus-source-alpha. That one blend state serves both kinds: additive particles write alpha
// 0, which keeps the whole background and adds the colour on top, while the others cover it by
// their alpha. The multiplication comes after ToSrgb because the target holds encoded colour;
// before it, the curve would distort the fade. Particles have no normal, so they take 0.6 of the
// sun plus the sky light whatever way they face. Additive ones count as light sources and skip
// both lighting and fog.
inline constexpr const char* kParticleFragment = "#version 330 core\n" WS_LIGHTING_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTex != 0) {
        c *= texture(uTex, vUv);
    } else {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= smoothstep(1.0, 0.35, r);
    }
    if (c.a < 0.004) discard;
    if (uAdditive != 0) {
        fragColor = vec4(ToSrgb(c.rgb) * c.a, 0.0);
    } else {
        vec3 lit = c.rgb * (uSunColor * 0.6 + uSkyAmbient);
        fragColor = vec4(ToSrgb(ApplyFog(lit, vWorld)) * c.a, c.a);
    }
}
)";

// Pairs with kFullscreenVertex. Its triangle reaches out to 3, but clipping leaves vNdc within -1
// to 1, which maps to 0 to 1 across the scene picture, whatever that picture's size. The world,
// sky and particle shaders have encoded their colours with ToSrgb, so they are copied as they are;
// another conversion here would wash the picture out. Alpha is forced to 1 because blending may
// have left other values in the scene.
inline constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vNdc * 0.5 + 0.5).rgb, 1.0); }
)";

// Positions are in pixels with the origin at the bottom left and y upwards: on a 1920 by 1080
// uScreen, (0,0) maps to (-1,-1) and (960,540) to the centre. uScreen must not be zero on either
// axis, and should match the viewport, because the clip rectangle is later compared with real
// window pixels. The rectangle is passed flat, so a triangle takes it from a single vertex; give
// all corners of a shape the same one. Every vertex has depth 0, so overlap has to be settled by
// drawing order.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vClip holds the left, bottom, right and top edges in window pixels. gl_FragCoord lies at pixel
// centres, so edges 10 and 20 keep pixels 10 to 19 (centres 10.5 to 19.5), and neighbours sharing
// a whole-numbered edge never both draw a pixel. A rectangle with its edges swapped hides
// everything. Clipping here rather than by scissor lets shapes with different rectangles share one
// draw. The texture is read every time, so a plain coloured shape needs a white, opaque texel.
// Colours go out without ToSrgb and without being multiplied by alpha, unlike the particles.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    fragColor = vColor * texture(uTex, vUv);
}
)";

#undef WS_LIGHTING_GLSL
#undef WS_WORLD_LIGHT_GLSL

}  // namespace ws::render::shaders
